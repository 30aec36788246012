// One-dimensional mode: each data column interpolated linearly along kx at the
// oversampled x grid positions q_i = (i - hx) / os, i = 0..Kx-1; element
// i + t*Kx of the output holds column t at q_i. Queries outside the kx range,
// and every query when the kx positions decrease somewhere, stay 0: the output
// (Kx*Ky*Kz*N elements) comes zero-filled.
#pragma once

#include <cassert>
#include <cstdint>
#include <limits>
#include <vector>

#include "GridSize.h"
#include "Interp1.h"

// Working memory of grid_1d beyond its output, in bytes: the Kx query
// positions and Interp1's geometry of each (an interval index and four widths).
inline double grid_1d_scratch_bytes(const GridSize& grid) {
  constexpr double kPerQuery = sizeof(float) + sizeof(int32_t) + 4 * sizeof(float);
  return kPerQuery * static_cast<double>(grid.size[0]);
}

template <typename KposView, typename DataView, typename OutView>
void grid_1d(const GridSize& grid, float os, KposView kpos, DataView data_re, DataView data_im, int64_t m, int64_t n,
             OutView out_re, OutView out_im) {
  assert(m <= std::numeric_limits<int32_t>::max() && n <= std::numeric_limits<int32_t>::max());
  // Interp1 writes Kx*N results: with Ky or Kz of 0 the output has no room for them.
  if (grid.size[1] == 0 || grid.size[2] == 0) return;
  const int64_t kx = grid.size[0];
  std::vector<float> q(static_cast<std::size_t>(kx));
  for (int64_t i = 0; i < kx; ++i) q[i] = static_cast<float>(i - grid.half[0]) / os;
  // Interp1 takes contiguous positions; the kx column may be the real part of complex storage.
  std::vector<float> x(static_cast<std::size_t>(m));
  for (int64_t i = 0; i < m; ++i) x[i] = kpos[i];
  const Interp1::Fault fault =
      Interp1::interp1(x.data(), data_re, data_im, q.data(), static_cast<int32_t>(m), static_cast<int32_t>(n),
                       static_cast<int32_t>(kx), out_re, out_im, interp1_linear, 1, false);
  // Without kx positions, or with positions that decrease somewhere, no query
  // has an interval: the output keeps the zeros it was created with.
  assert(fault == Interp1::Fault::none || fault == Interp1::Fault::empty ||
         fault == Interp1::Fault::decreasing_positions);
  static_cast<void>(fault);
}
