// Nearest-neighbour point kernels of Interp3.
//
// Arguments: out (npts x nvol values, volume after volume), V (nvol volumes of
// ny rows x nx columns x nz slices, column-major), xi, yi, zi (column, row and
// slice coordinates of npts points), the volume size, and the axis map
// (p = s * q + o turns coordinate q into a 1-based index position p).
// Neighbours outside the volume are clamped to its border.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>

#include "Interp3Index.h"

namespace Interp3 {

// floor(x + 0.5): halves round towards positive infinity.
template <typename T>
T round_interp3(T x) {
  return std::floor(x + T(0.5));
}

namespace detail {

template <typename T, typename U, typename Count>
void nearest_points(U* out, const U* V, const T* xi, const T* yi, const T* zi, int64_t npts, int32_t ny, int32_t nx,
                    int32_t nz, Count nvol, T sx, T ox, T sy, T oy, T sz, T oz) {
  if (ny <= 0 || nx <= 0 || nz <= 0) return;
  const std::ptrdiff_t nvox = std::ptrdiff_t{ny} * nx * nz;
  for (int64_t p = 0; p < npts; ++p) {
    const int32_t c = clamp_index(to_index(round_interp3(T(sx * xi[p]) + ox)) - 1, nx);
    const int32_t r = clamp_index(to_index(round_interp3(T(sy * yi[p]) + oy)) - 1, ny);
    const int32_t s = clamp_index(to_index(round_interp3(T(sz * zi[p]) + oz)) - 1, nz);
    const int32_t k = r + ny * (c + nx * s);
    for_each_volume(
        nvol, [&](int32_t v) __attribute__((always_inline)) { out[v * npts + p] = V[k + v * nvox]; });
  }
}

}  // namespace detail

// Exactly N volumes, the volume loop unrolled.
template <typename T, typename U, int32_t N>
void interpolate_nearest_unrolled(U* out, const U* V, const T* xi, const T* yi, const T* zi, int64_t npts, int32_t ny,
                                  int32_t nx, int32_t nz, T sx, T ox, T sy, T oy, T sz, T oz) {
  static_assert(N >= 1, "an unrolled kernel writes at least one volume");
  detail::nearest_points(out, V, xi, yi, zi, npts, ny, nx, nz, Volumes<N>{}, sx, ox, sy, oy, sz, oz);
}

// nvol volumes (none when nvol <= 0).
template <typename T, typename U>
void interpolate_nearest(U* out, const U* V, const T* xi, const T* yi, const T* zi, int64_t npts, int32_t ny,
                         int32_t nx, int32_t nz, int32_t nvol, T sx, T ox, T sy, T oy, T sz, T oz) {
  detail::nearest_points(out, V, xi, yi, zi, npts, ny, nx, nz, nvol, sx, ox, sy, oy, sz, oz);
}

}  // namespace Interp3
