// Convolution gridding of weighted k-space samples onto the oversampled grid
// with the separable Kaiser-Bessel kernel table (kKernelTableSize entries).
// Positions kx, ky, kz of sample i are kpos[i], kpos[M + i], kpos[2M + i], in
// units of the grid before oversampling; data are M by N columns, weights M
// values; imaginary views are null for real data or weights. Column t of the
// output is the block of Kx*Ky*Kz elements from t*Kx*Ky*Kz, added into.
#pragma once

#include <omp.h>

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <new>
#include <vector>

#include "GridSize.h"
#include "KaiserBessel.h"

namespace gridding_detail {

// Samples are taken in blocks: the kernel weights of a block are worked out
// once and then spread into each column in turn, so one column's part of the
// grid stays in cache while it is written. Every output element still receives
// its contributions in sample order.
constexpr std::size_t kBlockSamples = 8192;
constexpr std::size_t kBlockWeights = 1 << 17;

// The reach of one sample: per axis the storage index of its first tap, the
// tap count and where its kernel values start in the block's weights.
struct SampleTaps {
  int64_t sample;
  int64_t first[3];
  std::size_t count[3];
  std::size_t offset[3];
};

// Appends to weights the kernel values of the grid points of one axis within
// reach of a sample at position k, clipped to the axis (no wrap-around); false
// when there are none. Bounds are clipped while still floating point: NaN and
// infinite positions fail the final comparison and never reach an integer
// conversion.
inline bool axis_taps(double k, double half, double os, double width, uint32_t size, int64_t h,
                      const double* kb, int64_t& first, std::vector<double>& weights) {
  double lo = std::ceil((k - half) * os);
  double hi = std::floor((k + half) * os);
  const double lowest = static_cast<double>(-h);
  const double highest = static_cast<double>(size) - static_cast<double>(h) - 1.0;
  if (lo < lowest) lo = lowest;
  if (hi > highest) hi = highest;
  if (!(lo <= hi)) return false;
  const int64_t g_lo = static_cast<int64_t>(lo);
  const std::size_t count = static_cast<std::size_t>(static_cast<int64_t>(hi) - g_lo + 1);
  first = g_lo + h;
  const std::size_t start = weights.size();
  weights.resize(start + count);
  double* out = weights.data() + start;
  constexpr double kLastEntry = kKernelTableSize - 1;
  // Table positions first, in a loop free of look-ups so that it vectorises.
  for (std::size_t t = 0; t < count; ++t) {
    // Truncation toward the kernel centre; a tap a rounding error past the
    // half width still reads the last entry.
    const double g = static_cast<double>(g_lo + static_cast<int64_t>(t));
    const double u = std::fabs(g / os - k) / width * 2.0 * kLastEntry;
    out[t] = u < kLastEntry ? u : kLastEntry;
  }
  for (std::size_t t = 0; t < count; ++t) out[t] = kb[static_cast<int>(out[t])];
  return true;
}

// Samples ahead whose grid rows are requested from memory while the current one
// is spread: on a large grid the rows of scattered samples are cache misses.
constexpr std::size_t kPrefetchAhead = 8;

template <typename OutView>
void prefetch_rows(const SampleTaps& s, int64_t column, int64_t kx_size, int64_t kxy_size, OutView out) {
  for (std::size_t z = 0; z < s.count[2]; ++z) {
    const int64_t plane = column + (s.first[2] + static_cast<int64_t>(z)) * kxy_size;
    for (std::size_t y = 0; y < s.count[1]; ++y) {
      const int64_t row = plane + (s.first[1] + static_cast<int64_t>(y)) * kx_size + s.first[0];
      __builtin_prefetch(&out[row], 1);
      __builtin_prefetch(&out[row + static_cast<int64_t>(s.count[0]) - 1], 1);
    }
  }
}

// Zero samples add nothing and are skipped.
template <bool DataComplex, typename DataView>
bool nonzero(DataView data_re, DataView data_im, int64_t e) {
  return data_re[e] != 0 || (DataComplex && data_im[e] != 0);
}

// Spreads the samples of one block into output column t.
template <bool DataComplex, bool WeightComplex, typename DataView, typename WeightView, typename OutView>
void spread_block(const std::vector<SampleTaps>& block, const std::vector<double>& weights, double norm, int64_t t,
                  int64_t m, int64_t column_size, int64_t kx_size, int64_t kxy_size, DataView data_re,
                  DataView data_im, WeightView weight_re, WeightView weight_im, OutView out_re, OutView out_im) {
  for (std::size_t b = 0; b < block.size(); ++b) {
    if (b + kPrefetchAhead < block.size()) {
      prefetch_rows(block[b + kPrefetchAhead], t * column_size, kx_size, kxy_size, out_re);
    }
    const SampleTaps& s = block[b];
    const int64_t e = s.sample + t * m;
    if (!nonzero<DataComplex>(data_re, data_im, e)) continue;
    const double d_re = data_re[e];
    const double d_im = DataComplex ? static_cast<double>(data_im[e]) : 0.0;
    const double w_re = weight_re[s.sample];
    const double w_im = WeightComplex ? static_cast<double>(weight_im[s.sample]) : 0.0;
    const double* wx = weights.data() + s.offset[0];
    const double* wy = weights.data() + s.offset[1];
    const double* wz = weights.data() + s.offset[2];
    for (std::size_t z = 0; z < s.count[2]; ++z) {
      const double wzn = wz[z] * norm;
      const int64_t plane = t * column_size + (s.first[2] + static_cast<int64_t>(z)) * kxy_size;
      for (std::size_t y = 0; y < s.count[1]; ++y) {
        const double wyz = wy[y] * wzn;
        const int64_t row = plane + (s.first[1] + static_cast<int64_t>(y)) * kx_size + s.first[0];
        const OutView o_re = out_re + row;
        const OutView o_im = out_im + row;
        for (std::size_t x = 0; x < s.count[0]; ++x) {
          const double c = wx[x] * wyz;
          const double a = w_re * c;
          if (WeightComplex) {
            const double b = c * w_im;
            o_re[x] += static_cast<float>(a * d_re - b * d_im);
            o_im[x] += static_cast<float>(a * d_im + d_re * b);
          } else {
            o_re[x] += static_cast<float>(d_re * a);
            if (DataComplex) o_im[x] += static_cast<float>(d_im * a);
          }
        }
      }
    }
  }
}

template <bool DataComplex, bool WeightComplex, typename KposView, typename DataView, typename WeightView,
          typename OutView>
void grid_kspace(const GridSize& grid, const std::vector<double>& kb, double norm, float os, float width,
                 KposView kpos, DataView data_re, DataView data_im, WeightView weight_re, WeightView weight_im,
                 int64_t m, int64_t n, OutView out_re, OutView out_im) {
  const int64_t kx_size = grid.size[0];
  const int64_t kxy_size = kx_size * grid.size[1];
  const int64_t column_size = kxy_size * grid.size[2];
  const double half = static_cast<double>(width * 0.5f);
  const double o = os;
  const double w = width;
  // Fills block with the next samples from next on that reach the grid, and
  // weights with their kernel values.
  auto next_block = [&](int64_t& next, std::vector<SampleTaps>& block, std::vector<double>& weights) {
    block.clear();
    weights.clear();
    for (; next < m && block.size() < kBlockSamples && weights.size() < kBlockWeights; ++next) {
      const int64_t i = next;
      int64_t t = 0;
      while (t < n && !nonzero<DataComplex>(data_re, data_im, i + t * m)) ++t;
      if (t == n) continue;
      SampleTaps s;
      s.sample = i;
      bool reached = true;
      for (int a = 0; a < 3 && reached; ++a) {
        s.offset[a] = weights.size();
        reached = axis_taps(kpos[a * m + i], half, o, w, grid.size[a], grid.half[a], kb.data(), s.first[a], weights);
        s.count[a] = weights.size() - s.offset[a];
      }
      if (reached) {
        block.push_back(s);
      } else {
        weights.resize(s.offset[0]);
      }
    }
  };
  // Columns share no output element: each thread spreads a contiguous run of
  // columns, sample by sample in order, so the sums do not depend on the thread
  // count. Every thread works out the blocks' kernel values itself: that costs
  // a small share of the spreading and needs no barrier between blocks. No
  // more threads than columns, so none waits idle.
  const int team = static_cast<int>(std::min<int64_t>(n, omp_get_max_threads()));
  std::atomic<bool> out_of_memory{false};
#pragma omp parallel num_threads(team) if (team > 1)
  {
    const int64_t id = omp_get_thread_num();
    const int64_t threads = omp_get_num_threads();
    const int64_t first = n * id / threads;
    const int64_t last = n * (id + 1) / threads;
    try {
      std::vector<SampleTaps> block;
      std::vector<double> weights;
      block.reserve(kBlockSamples);
      weights.reserve(kBlockWeights);
      for (int64_t next = 0; next < m;) {
        next_block(next, block, weights);
        for (int64_t t = first; t < last; ++t) {
          spread_block<DataComplex, WeightComplex>(block, weights, norm, t, m, column_size, kx_size, kxy_size,
                                                   data_re, data_im, weight_re, weight_im, out_re, out_im);
        }
      }
    } catch (const std::bad_alloc&) {
      out_of_memory = true;
    }
  }
  if (out_of_memory) throw std::bad_alloc();
}

}  // namespace gridding_detail

// Adds every weighted sample, spread by the kernel table kb scaled by norm, into
// the output. Columns write disjoint blocks and samples are taken in order, so
// each output element sums its contributions in sample order.
template <typename KposView, typename DataView, typename WeightView, typename OutView>
void grid_kspace(const GridSize& grid, const std::vector<double>& kb, double norm, float os, float width,
                 KposView kpos, DataView data_re, DataView data_im, WeightView weight_re, WeightView weight_im,
                 int64_t m, int64_t n, OutView out_re, OutView out_im) {
  assert(kb.size() == static_cast<std::size_t>(kKernelTableSize));
  if (m < 1 || n < 1) return;
  using gridding_detail::grid_kspace;
  if (data_im && weight_im) {
    grid_kspace<true, true>(grid, kb, norm, os, width, kpos, data_re, data_im, weight_re, weight_im, m, n,
                            out_re, out_im);
  } else if (data_im) {
    grid_kspace<true, false>(grid, kb, norm, os, width, kpos, data_re, data_im, weight_re, weight_im, m, n,
                             out_re, out_im);
  } else if (weight_im) {
    grid_kspace<false, true>(grid, kb, norm, os, width, kpos, data_re, data_im, weight_re, weight_im, m, n,
                             out_re, out_im);
  } else {
    grid_kspace<false, false>(grid, kb, norm, os, width, kpos, data_re, data_im, weight_re, weight_im, m, n,
                              out_re, out_im);
  }
}
