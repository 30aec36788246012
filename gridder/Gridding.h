// Convolution gridding of weighted k-space samples onto the oversampled grid
// with the separable Kaiser-Bessel kernel table (kKernelTableSize entries).
// Positions kx, ky, kz of sample i are kpos[i], kpos[M + i], kpos[2M + i], in
// units of the grid before oversampling; data are M by N columns, weights M
// values; imaginary views are null for real data or weights. Column t of the
// output is the block of Kx*Ky*Kz elements from t*Kx*Ky*Kz, added into.
#pragma once

#include <cassert>
#include <cmath>
#include <cstdint>
#include <vector>

#include "GridSize.h"
#include "KaiserBessel.h"

namespace gridding_detail {

// The kernel values of the grid points of one axis within reach of a sample at
// position k, clipped to the axis (no wrap-around).
struct AxisTaps {
  int64_t first = 0;  // storage index of the first tap
  std::vector<double> weight;
};

// False when no grid point of the axis is within reach. Bounds are clipped
// while still floating point: NaN and infinite positions fail the final
// comparison and never reach an integer conversion.
inline bool axis_taps(double k, double half, double os, double width, uint32_t size, int64_t h,
                      const double* kb, AxisTaps& taps) {
  double lo = std::ceil((k - half) * os);
  double hi = std::floor((k + half) * os);
  const double first = static_cast<double>(-h);
  const double last = static_cast<double>(size) - static_cast<double>(h) - 1.0;
  if (lo < first) lo = first;
  if (hi > last) hi = last;
  if (!(lo <= hi)) return false;
  const int64_t g_lo = static_cast<int64_t>(lo);
  const int64_t g_hi = static_cast<int64_t>(hi);
  taps.first = g_lo + h;
  taps.weight.resize(static_cast<std::size_t>(g_hi - g_lo + 1));
  constexpr double kLastEntry = kKernelTableSize - 1;
  for (int64_t g = g_lo; g <= g_hi; ++g) {
    // Truncation toward the kernel centre; a tap a rounding error past the
    // half width still reads the last entry.
    const double u = std::fabs(static_cast<double>(g) / os - k) / width * 2.0 * kLastEntry;
    const int j = u < kLastEntry ? static_cast<int>(u) : kKernelTableSize - 1;
    taps.weight[static_cast<std::size_t>(g - g_lo)] = kb[j];
  }
  return true;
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
  AxisTaps tx, ty, tz;
  auto nonzero = [&](int64_t e) { return data_re[e] != 0 || (DataComplex && data_im[e] != 0); };
  for (int64_t i = 0; i < m; ++i) {
    int64_t t_first = 0;
    while (t_first < n && !nonzero(i + t_first * m)) ++t_first;
    if (t_first == n) continue;
    if (!axis_taps(kpos[i], half, o, w, grid.size[0], grid.half[0], kb.data(), tx) ||
        !axis_taps(kpos[m + i], half, o, w, grid.size[1], grid.half[1], kb.data(), ty) ||
        !axis_taps(kpos[2 * m + i], half, o, w, grid.size[2], grid.half[2], kb.data(), tz)) {
      continue;
    }
    const double w_re = weight_re[i];
    const double w_im = WeightComplex ? static_cast<double>(weight_im[i]) : 0.0;
    const std::size_t nx = tx.weight.size();
    for (int64_t t = t_first; t < n; ++t) {
      const int64_t e = i + t * m;
      if (!nonzero(e)) continue;
      const double d_re = data_re[e];
      const double d_im = DataComplex ? static_cast<double>(data_im[e]) : 0.0;
      for (std::size_t z = 0; z < tz.weight.size(); ++z) {
        const double wz = tz.weight[z] * norm;
        const int64_t plane = t * column_size + (tz.first + static_cast<int64_t>(z)) * kxy_size;
        for (std::size_t y = 0; y < ty.weight.size(); ++y) {
          const double wyz = ty.weight[y] * wz;
          const int64_t row = plane + (ty.first + static_cast<int64_t>(y)) * kx_size + tx.first;
          OutView o_re = out_re + row;
          OutView o_im = out_im + row;
          for (std::size_t x = 0; x < nx; ++x) {
            const double c = tx.weight[x] * wyz;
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
  using namespace gridding_detail;
  if (data_im && weight_im) {
    grid_kspace<true, true>(grid, kb, norm, os, width, kpos, data_re, data_im, weight_re, weight_im, m, n, out_re, out_im);
  } else if (data_im) {
    grid_kspace<true, false>(grid, kb, norm, os, width, kpos, data_re, data_im, weight_re, weight_im, m, n, out_re, out_im);
  } else if (weight_im) {
    grid_kspace<false, true>(grid, kb, norm, os, width, kpos, data_re, data_im, weight_re, weight_im, m, n, out_re, out_im);
  } else {
    grid_kspace<false, false>(grid, kb, norm, os, width, kpos, data_re, data_im, weight_re, weight_im, m, n, out_re, out_im);
  }
}
