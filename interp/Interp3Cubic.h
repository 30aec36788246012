// Tricubic point kernels of Interp3: cubic convolution over the 4 x 4 x 4 voxels
// around each point, border voxels replicated outward.
//
// Arguments and layout as for the trilinear kernels: out (npts x nvol, volume
// after volume), V (column-major volumes of ny x nx x nz), xi, yi, zi (column,
// row, slice coordinates), the volume size and the axis map p = s * q + o.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>

#include "Interp3Index.h"

namespace Interp3 {

// Neighbour count of one point: 4 per axis.
constexpr int kCubicNeighbours = 64;

// Fills idx[a + 4 b + 16 d] with the index of the voxel at column c - 1 + a,
// row r - 1 + b, slice s - 1 + d (a, b, d in 0..3), each coordinate clamped to
// its axis. Bases well inside the volume skip the clamping (same table).
inline void indices_cubic(int32_t* idx, int32_t c, int32_t r, int32_t s, const int32_t& ny, const int32_t& nx,
                          const int32_t& nz) {
  const bool inside = c >= 3 && c < nx - 3 && r >= 3 && r < ny - 3 && s >= 3 && s < nz - 3;
  int32_t cols[4], rows[4], slices[4];
  for (int32_t a = 0; a < 4; ++a) {
    cols[a] = inside ? c - 1 + a : clamp_index(c - 1 + a, nx);
    rows[a] = inside ? r - 1 + a : clamp_index(r - 1 + a, ny);
    slices[a] = inside ? s - 1 + a : clamp_index(s - 1 + a, nz);
  }
  for (int32_t d = 0; d < 4; ++d) {
    for (int32_t b = 0; b < 4; ++b) {
      for (int32_t a = 0; a < 4; ++a) idx[a + 4 * b + 16 * d] = rows[b] + ny * (cols[a] + nx * slices[d]);
    }
  }
}

namespace detail {

// One axis of a position: 0-based base index (floor - 1) and the weights of the
// neighbours at offsets -1, 0, +1, +2.
template <typename T>
struct CubicAxis {
  int32_t base;
  T w0, w1, w2, w3;
};

// Catmull-Rom weights (cubic convolution with a = -1/2) of fraction t, each
// operation rounded in T in the order written; they sum to 1.
template <typename T>
CubicAxis<T> cubic_axis(T pos) {
  constexpr T kHalf = T(0.5);
  const Split<T> split = split_position(pos);
  const T t = split.t;
  const T t2 = t * t;
  const T t3 = t2 * t;
  return {split.base, T((t2 + t2 - t - t3) * kHalf), T((T(2) - T(5) * t2 + T(3) * t3) * kHalf),
          T((t + T(4) * t2 - T(3) * t3) * kHalf), T((t3 - t2) * kHalf)};
}

template <typename T, typename U>
U cubic_sum(const CubicAxis<T>& w, const U& v0, const U& v1, const U& v2, const U& v3) {
  U sum = weigh(w.w0, v0) + weigh(w.w1, v1);
  sum = sum + weigh(w.w2, v2);
  return sum + weigh(w.w3, v3);
}

template <typename T, typename U, typename Count>
void cubic_points(U* out, const U* V, const T* xi, const T* yi, const T* zi, int64_t npts, int32_t ny, int32_t nx,
                  int32_t nz, Count nvol, T sx, T ox, T sy, T oy, T sz, T oz) {
  if (ny <= 0 || nx <= 0 || nz <= 0) return;
  const std::ptrdiff_t nvox = std::ptrdiff_t{ny} * nx * nz;
  int32_t idx[kCubicNeighbours];
  for (int64_t p = 0; p < npts; ++p) {
    const CubicAxis<T> c = cubic_axis(T(T(sx * xi[p]) + ox));
    const CubicAxis<T> r = cubic_axis(T(T(sy * yi[p]) + oy));
    const CubicAxis<T> s = cubic_axis(T(T(sz * zi[p]) + oz));
    indices_cubic(idx, c.base, r.base, s.base, ny, nx, nz);
    for_each_volume(
        nvol, [&](int32_t v) __attribute__((always_inline)) {
          const U* Vv = V + v * nvox;
          U rows[4];
          for (int d = 0; d < 4; ++d) {
            U cols[4];
            for (int b = 0; b < 4; ++b) {
              const int32_t* k = idx + 4 * b + 16 * d;
              cols[b] = cubic_sum(c, Vv[k[0]], Vv[k[1]], Vv[k[2]], Vv[k[3]]);
            }
            rows[d] = cubic_sum(r, cols[0], cols[1], cols[2], cols[3]);
          }
          out[v * npts + p] = cubic_sum(s, rows[0], rows[1], rows[2], rows[3]);
        });
  }
}

}  // namespace detail

// Exactly N volumes, the volume loop unrolled.
template <typename T, typename U, int32_t N>
void interpolate_bicubic_unrolled(U* out, const U* V, const T* xi, const T* yi, const T* zi, int64_t npts, int32_t ny,
                                  int32_t nx, int32_t nz, T sx, T ox, T sy, T oy, T sz, T oz) {
  static_assert(N >= 1, "an unrolled kernel writes at least one volume");
  detail::cubic_points(out, V, xi, yi, zi, npts, ny, nx, nz, Volumes<N>{}, sx, ox, sy, oy, sz, oz);
}

// nvol volumes (none when nvol <= 0).
template <typename T, typename U>
void interpolate_bicubic(U* out, const U* V, const T* xi, const T* yi, const T* zi, int64_t npts, int32_t ny,
                         int32_t nx, int32_t nz, int32_t nvol, T sx, T ox, T sy, T oy, T sz, T oz) {
  detail::cubic_points(out, V, xi, yi, zi, npts, ny, nx, nz, nvol, sx, ox, sy, oy, sz, oz);
}

}  // namespace Interp3
