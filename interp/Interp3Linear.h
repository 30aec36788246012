// Trilinear point kernels of Interp3.
//
// Arguments and layout as for the nearest-neighbour kernels: out (npts x nvol,
// volume after volume), V (column-major volumes of ny x nx x nz), xi, yi, zi
// (column, row, slice coordinates), the volume size and the axis map
// p = s * q + o onto 1-based positions. Neighbours are clamped to the border,
// so beyond it the border value is repeated; nothing is extrapolated.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "Interp3Index.h"

namespace Interp3 {

// The eight neighbours of base voxel (c, r, s), column offset fastest, then row,
// then slice, each coordinate clamped to its axis. Bases well inside the volume
// skip the clamping; both branches give the same indices.
inline void indices_linear(int32_t& i000, int32_t& i100, int32_t& i010, int32_t& i110, int32_t& i001, int32_t& i101,
                           int32_t& i011, int32_t& i111, int32_t c, int32_t r, int32_t s, const int32_t& ny,
                           const int32_t& nx, const int32_t& nz) {
  int32_t c0 = c, c1 = c + 1, r0 = r, r1 = r + 1, s0 = s, s1 = s + 1;
  if (!(c > 1 && c < nx - 2 && r > 1 && r < ny - 2 && s > 1 && s < nz - 2)) {
    c0 = clamp_index(c0, nx);
    c1 = clamp_index(c1, nx);
    r0 = clamp_index(r0, ny);
    r1 = clamp_index(r1, ny);
    s0 = clamp_index(s0, nz);
    s1 = clamp_index(s1, nz);
  }
  const int32_t plane = ny * nx;
  const int32_t lo = plane * s0, hi = plane * s1;
  i000 = r0 + ny * c0 + lo;
  i100 = r0 + ny * c1 + lo;
  i010 = r1 + ny * c0 + lo;
  i110 = r1 + ny * c1 + lo;
  i001 = r0 + ny * c0 + hi;
  i101 = r0 + ny * c1 + hi;
  i011 = r1 + ny * c0 + hi;
  i111 = r1 + ny * c1 + hi;
}

namespace detail {

// One axis of a position: 0-based base index (floor - 1), fraction t and 1 - t.
template <typename T>
struct LinearAxis {
  int32_t base;
  T t, g;
};

template <typename T>
LinearAxis<T> linear_axis(T pos) {
  const Split<T> split = split_position(pos);
  return {split.base, split.t, T(T(1) - split.t)};
}

template <typename T, typename U, typename Count>
void linear_points(U* out, const U* V, const T* xi, const T* yi, const T* zi, int64_t npts, int32_t ny, int32_t nx,
                   int32_t nz, Count nvol, T sx, T ox, T sy, T oy, T sz, T oz) {
  if (ny <= 0 || nx <= 0 || nz <= 0) return;
  const std::ptrdiff_t nvox = std::ptrdiff_t{ny} * nx * nz;
  for (int64_t p = 0; p < npts; ++p) {
    const LinearAxis<T> c = linear_axis(T(T(sx * xi[p]) + ox));
    const LinearAxis<T> r = linear_axis(T(T(sy * yi[p]) + oy));
    const LinearAxis<T> s = linear_axis(T(T(sz * zi[p]) + oz));
    int32_t i000, i100, i010, i110, i001, i101, i011, i111;
    indices_linear(i000, i100, i010, i110, i001, i101, i011, i111, c.base, r.base, s.base, ny, nx, nz);
    const auto single = [&](int32_t v) __attribute__((always_inline)) {
      const U* Vv = V + v * nvox;
      const U a0 = weigh(c.g, Vv[i000]) + weigh(c.t, Vv[i100]);
      const U b0 = weigh(c.g, Vv[i010]) + weigh(c.t, Vv[i110]);
      const U lower = weigh(r.g, a0) + weigh(r.t, b0);
      const U a1 = weigh(c.g, Vv[i001]) + weigh(c.t, Vv[i101]);
      const U b1 = weigh(c.g, Vv[i011]) + weigh(c.t, Vv[i111]);
      const U upper = weigh(r.g, a1) + weigh(r.t, b1);
      out[v * npts + p] = weigh(s.g, lower) + weigh(s.t, upper);
    };
    // The same operations on several volumes at once, one per lane group
    // (single-precision weights only).
    const auto group = [&](int32_t v) __attribute__((always_inline)) {
      const Lanes cg = _mm_set1_ps(c.g), ct = _mm_set1_ps(c.t), rg = _mm_set1_ps(r.g), rt = _mm_set1_ps(r.t);
      const Lanes sg = _mm_set1_ps(s.g), st = _mm_set1_ps(s.t);
      const U* Vv = V + v * nvox;
      const Lanes a0 = cg * gather_volumes(Vv, nvox, i000) + ct * gather_volumes(Vv, nvox, i100);
      const Lanes b0 = cg * gather_volumes(Vv, nvox, i010) + ct * gather_volumes(Vv, nvox, i110);
      const Lanes lower = rg * a0 + rt * b0;
      const Lanes a1 = cg * gather_volumes(Vv, nvox, i001) + ct * gather_volumes(Vv, nvox, i101);
      const Lanes b1 = cg * gather_volumes(Vv, nvox, i011) + ct * gather_volumes(Vv, nvox, i111);
      const Lanes upper = rg * a1 + rt * b1;
      scatter_volumes(sg * lower + st * upper, out + v * npts + p, npts);
    };
    if constexpr (std::is_same_v<T, float>) {
      for_volume_groups<kPerLanes<U>>(nvol, group, single);
    } else {
      for_each_volume(nvol, single);
    }
  }
}

}  // namespace detail

// Exactly N volumes, the volume loop unrolled.
template <typename T, typename U, int32_t N>
void interpolate_linear_unrolled(U* out, const U* V, const T* xi, const T* yi, const T* zi, int64_t npts, int32_t ny,
                                 int32_t nx, int32_t nz, T sx, T ox, T sy, T oy, T sz, T oz) {
  static_assert(N >= 1, "an unrolled kernel writes at least one volume");
  detail::linear_points(out, V, xi, yi, zi, npts, ny, nx, nz, Volumes<N>{}, sx, ox, sy, oy, sz, oz);
}

// nvol volumes (none when nvol <= 0).
template <typename T, typename U>
void interpolate_linear(U* out, const U* V, const T* xi, const T* yi, const T* zi, int64_t npts, int32_t ny, int32_t nx,
                        int32_t nz, int32_t nvol, T sx, T ox, T sy, T oy, T sz, T oz) {
  detail::linear_points(out, V, xi, yi, zi, npts, ny, nx, nz, nvol, sx, ox, sy, oy, sz, oz);
}

}  // namespace Interp3
