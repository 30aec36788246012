// Convolution gridding of weighted k-space samples onto the oversampled grid
// with the separable Kaiser-Bessel kernel table (kKernelTableSize entries).
// Positions kx, ky, kz of sample i are kpos[i], kpos[M + i], kpos[2M + i], in
// units of the grid before oversampling; data are M by N columns, weights M
// values; imaginary views are null for real data or weights. Column t of the
// output is the block of Kx*Ky*Kz elements from t*Kx*Ky*Kz, added into.
#pragma once

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <vector>

#include "GridSize.h"
#include "KaiserBessel.h"

namespace gridding_detail {

// Samples are taken in blocks: the kernel weights of a block are worked out
// once, on all threads, and then spread into each column in turn, so one
// column's part of the grid stays in cache while it is written. Every output
// element still receives its contributions in sample order.
// Blocks are large so that the threads meet at few barriers: a thread that the
// system deschedules holds the others up at each one.
constexpr std::size_t kBlockSamples = 65536;
constexpr std::size_t kBlockWeights = std::size_t{1} << 21;
// Calls with fewer samples do not start a thread team.
constexpr int64_t kParallelSamples = 4096;

// The reach of one sample: per axis the storage index of its first tap, the
// tap count and where its kernel values start in the block's weights. A count
// of 0 on every axis marks a sample that adds nothing (zero in every column,
// or out of the grid's reach).
struct SampleTaps {
  int64_t sample;
  int64_t first[3];
  std::size_t count[3];
  std::size_t offset[3];
};

// Room for the kernel values of one sample along an axis of the given size:
// the taps within reach of the half width on both sides (one more for the
// rounding of the bounds), never more than the axis holds.
inline std::size_t axis_tap_room(double os, double width, uint32_t size) {
  const double reach = std::floor(width * os) + 2.0;
  return reach < static_cast<double>(size) ? static_cast<std::size_t>(reach) : size;
}

// Writes to out the kernel values of the grid points of one axis within reach
// of a sample at position k, clipped to the axis (no wrap-around), and returns
// their count, 0 when there are none. Bounds are clipped while still floating
// point: NaN and infinite positions fail the final comparison and never reach
// an integer conversion.
inline std::size_t axis_taps(double k, double half, double os, double width, uint32_t size, int64_t h, const double* kb,
                             int64_t& first, double* out) {
  double lo = std::ceil((k - half) * os);
  double hi = std::floor((k + half) * os);
  const double lowest = static_cast<double>(-h);
  const double highest = static_cast<double>(size) - static_cast<double>(h) - 1.0;
  if (lo < lowest) lo = lowest;
  if (hi > highest) hi = highest;
  if (!(lo <= hi)) return 0;
  const int64_t g_lo = static_cast<int64_t>(lo);
  const std::size_t count = static_cast<std::size_t>(static_cast<int64_t>(hi) - g_lo + 1);
  first = g_lo + h;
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
  return count;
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

// Spreads the first len samples of a block into output column t.
template <bool DataComplex, bool WeightComplex, typename DataView, typename WeightView, typename OutView>
void spread_block(const SampleTaps* block, std::size_t len, const double* weights, double norm, int64_t t, int64_t m,
                  int64_t column_size, int64_t kx_size, int64_t kxy_size, DataView data_re, DataView data_im,
                  WeightView weight_re, WeightView weight_im, OutView out_re, OutView out_im) {
  for (std::size_t b = 0; b < len; ++b) {
    if (b + kPrefetchAhead < len) {
      prefetch_rows(block[b + kPrefetchAhead], t * column_size, kx_size, kxy_size, out_re);
    }
    const SampleTaps& s = block[b];
    if (s.count[0] == 0) continue;
    const int64_t e = s.sample + t * m;
    if (!nonzero<DataComplex>(data_re, data_im, e)) continue;
    const double d_re = data_re[e];
    const double d_im = DataComplex ? static_cast<double>(data_im[e]) : 0.0;
    const double w_re = weight_re[s.sample];
    const double w_im = WeightComplex ? static_cast<double>(weight_im[s.sample]) : 0.0;
    const double* wx = weights + s.offset[0];
    const double* wy = weights + s.offset[1];
    const double* wz = weights + s.offset[2];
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
void grid_kspace(const GridSize& grid, const std::vector<double>& kb, double norm, float os, float width, KposView kpos,
                 DataView data_re, DataView data_im, WeightView weight_re, WeightView weight_im, int64_t m, int64_t n,
                 OutView out_re, OutView out_im) {
  const int64_t kx_size = grid.size[0];
  const int64_t kxy_size = kx_size * grid.size[1];
  const int64_t column_size = kxy_size * grid.size[2];
  const double half = static_cast<double>(width * 0.5f);
  const double o = os;
  const double w = width;
  // Each sample of a block owns a fixed stretch of the block's weights, so the
  // samples' kernel values are worked out in parallel.
  std::size_t room[3];
  for (int a = 0; a < 3; ++a) room[a] = axis_tap_room(o, w, grid.size[a]);
  const std::size_t per_sample = room[0] + room[1] + room[2];
  const std::size_t block_samples =
      std::max<std::size_t>(1, std::min({kBlockSamples, kBlockWeights / per_sample, static_cast<std::size_t>(m)}));
  std::vector<SampleTaps> block(block_samples);
  std::vector<double> weights(block_samples * per_sample);
  auto find_taps = [&](int64_t i, SampleTaps& s, std::size_t base) {
    s.sample = i;
    s.count[0] = s.count[1] = s.count[2] = 0;
    int64_t t = 0;
    while (t < n && !nonzero<DataComplex>(data_re, data_im, i + t * m)) ++t;
    if (t == n) return;
    std::size_t count[3];
    for (int a = 0; a < 3; ++a) {
      s.offset[a] = base;
      count[a] = axis_taps(kpos[a * m + i], half, o, w, grid.size[a], grid.half[a], kb.data(), s.first[a],
                           weights.data() + base);
      assert(count[a] <= room[a]);
      if (count[a] == 0) return;
      base += room[a];
    }
    std::copy(count, count + 3, s.count);
  };
  // Columns share no output element: each is spread by one thread, sample by
  // sample in order, so the sums do not depend on the thread count.
#pragma omp parallel if (m >= kParallelSamples)
  for (int64_t first = 0; first < m; first += static_cast<int64_t>(block_samples)) {
    const std::size_t len = static_cast<std::size_t>(std::min<int64_t>(block_samples, m - first));
#pragma omp for schedule(static)
    for (std::size_t j = 0; j < len; ++j) find_taps(first + static_cast<int64_t>(j), block[j], j * per_sample);
#pragma omp for schedule(static)
    for (int64_t t = 0; t < n; ++t) {
      spread_block<DataComplex, WeightComplex>(block.data(), len, weights.data(), norm, t, m, column_size, kx_size,
                                               kxy_size, data_re, data_im, weight_re, weight_im, out_re, out_im);
    }
  }
}

}  // namespace gridding_detail

// Adds every weighted sample, spread by the kernel table kb scaled by norm, into
// the output. Columns write disjoint blocks and samples are taken in order, so
// each output element sums its contributions in sample order.
template <typename KposView, typename DataView, typename WeightView, typename OutView>
void grid_kspace(const GridSize& grid, const std::vector<double>& kb, double norm, float os, float width, KposView kpos,
                 DataView data_re, DataView data_im, WeightView weight_re, WeightView weight_im, int64_t m, int64_t n,
                 OutView out_re, OutView out_im) {
  assert(kb.size() == static_cast<std::size_t>(kKernelTableSize));
  if (m < 1 || n < 1) return;
  using gridding_detail::grid_kspace;
  if (data_im && weight_im) {
    grid_kspace<true, true>(grid, kb, norm, os, width, kpos, data_re, data_im, weight_re, weight_im, m, n, out_re,
                            out_im);
  } else if (data_im) {
    grid_kspace<true, false>(grid, kb, norm, os, width, kpos, data_re, data_im, weight_re, weight_im, m, n, out_re,
                             out_im);
  } else if (weight_im) {
    grid_kspace<false, true>(grid, kb, norm, os, width, kpos, data_re, data_im, weight_re, weight_im, m, n, out_re,
                             out_im);
  } else {
    grid_kspace<false, false>(grid, kb, norm, os, width, kpos, data_re, data_im, weight_re, weight_im, m, n, out_re,
                              out_im);
  }
}
