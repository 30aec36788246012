// Interpolation of one or many 3-D volumes of real (float) or complex
// (std::complex<float>, i.e. interleaved re, im pairs) values at arbitrary
// points, by nearest neighbour, trilinear or tricubic interpolation.
//
// Layout: V holds volumes of ny rows x nx columns x nz slices, column-major,
// volume after volume; xi, yi, zi are the column, row and slice coordinates of
// the points; out receives all points of volume 0, then of volume 1, ...
// Without grids the coordinates are 0-based indices. With grids (x, y, z laid
// out like V, as from meshgrid) the first and last element of each give the
// world coordinates of the first and last column, row or slice, evenly spaced.
#pragma once

#include <cassert>
#include <cstdint>
#include <vector>

#include "BasicMath.h"
#include "Interp3Cubic.h"
#include "Interp3Linear.h"
#include "Interp3Nearest.h"

namespace Interp3 {

enum InterpolationMethod : int32_t { interp3_nearest = 0, interp3_linear = 1, interp3_bicubic = 2 };

// Thrown (as a plain C string) for a method other than the three above.
constexpr const char* kUnimplementedMethod = "Error in Interp3: Unimplemented interpolation method.";

// p = s * q + o maps a query coordinate q onto a 1-based index position p.
template <typename T>
struct AxisMap {
  T sx = 1, ox = 1, sy = 1, oy = 1, sz = 1, oz = 1;
};

// Without grids p = q + 1; with grids x[0] maps to 1 and x[last] to nx, and
// likewise for rows and slices. Only x is tested for presence.
template <typename T>
AxisMap<T> axis_map(const T* x, const T* y, const T* z, int32_t ny, int32_t nx, int32_t nz, int64_t last) {
  AxisMap<T> m;
  if (x == nullptr || last < 0) return m;
  m.sx = T(1 - nx) / T(x[0] - x[last]);
  m.ox = T(1) - T(x[0] * m.sx);
  m.sy = T(1 - ny) / T(y[0] - y[last]);
  m.oy = T(1) - T(y[0] * m.sy);
  m.sz = T(1 - nz) / T(z[0] - z[last]);
  m.oz = T(1) - T(z[0] * m.sz);
  return m;
}

namespace detail {

struct Nearest {
  template <typename T, typename U, int32_t N, typename... A>
  static void unrolled(A... a) {
    interpolate_nearest_unrolled<T, U, N>(a...);
  }
  template <typename T, typename U, typename... A>
  static void general(A... a) {
    interpolate_nearest<T, U>(a...);
  }
};

struct Linear {
  template <typename T, typename U, int32_t N, typename... A>
  static void unrolled(A... a) {
    interpolate_linear_unrolled<T, U, N>(a...);
  }
  template <typename T, typename U, typename... A>
  static void general(A... a) {
    interpolate_linear<T, U>(a...);
  }
};

struct Bicubic {
  template <typename T, typename U, int32_t N, typename... A>
  static void unrolled(A... a) {
    interpolate_bicubic_unrolled<T, U, N>(a...);
  }
  template <typename T, typename U, typename... A>
  static void general(A... a) {
    interpolate_bicubic<T, U>(a...);
  }
};

// Calls run with the kernel family of method; throws for an unknown method.
template <typename Run>
void with_family(InterpolationMethod method, Run&& run) {
  switch (method) {
    case interp3_linear: return run(Linear{});
    case interp3_bicubic: return run(Bicubic{});
    case interp3_nearest: return run(Nearest{});
  }
  throw kUnimplementedMethod;
}

// Counts 1 to 9 take the unrolled kernel of that count, any other the general one.
template <typename Family, typename T, typename U>
void run_volumes(int32_t nvol, U* out, const U* V, const T* xi, const T* yi, const T* zi, int64_t npts, int32_t ny,
                 int32_t nx, int32_t nz, const AxisMap<T>& m) {
  const auto unrolled = [&](auto n) {
    Family::template unrolled<T, U, decltype(n)::value>(out, V, xi, yi, zi, npts, ny, nx, nz, m.sx, m.ox, m.sy, m.oy,
                                                        m.sz, m.oz);
  };
  switch (nvol) {
    case 1: return unrolled(Volumes<1>{});
    case 2: return unrolled(Volumes<2>{});
    case 3: return unrolled(Volumes<3>{});
    case 4: return unrolled(Volumes<4>{});
    case 5: return unrolled(Volumes<5>{});
    case 6: return unrolled(Volumes<6>{});
    case 7: return unrolled(Volumes<7>{});
    case 8: return unrolled(Volumes<8>{});
    case 9: return unrolled(Volumes<9>{});
    default:
      Family::template general<T, U>(out, V, xi, yi, zi, npts, ny, nx, nz, nvol, m.sx, m.ox, m.sy, m.oy, m.sz, m.oz);
  }
}

}  // namespace detail

// One volume (nvox elements) at npts points.
template <typename T, typename U>
void interp3_single_vol(const T* x, const T* y, const T* z, const U* V, int32_t ny, int32_t nx, int32_t nz,
                        int64_t nvox, const T* xi, const T* yi, const T* zi, int64_t npts, InterpolationMethod method,
                        U* out) {
  const AxisMap<T> m = axis_map(x, y, z, ny, nx, nz, nvox - 1);
  detail::with_family(method, [&](auto family) {
    detail::run_volumes<decltype(family), T, U>(1, out, V, xi, yi, zi, npts, ny, nx, nz, m);
  });
}

// nvol volumes (ntot elements in all) at nall / nvol points each; out holds nall values.
template <typename T, typename U>
void interp3_multi_vol(const T* x, const T* y, const T* z, const U* V, int32_t ny, int32_t nx, int32_t nz, int64_t ntot,
                       int32_t nvol, const T* xi, const T* yi, const T* zi, int64_t nall, InterpolationMethod method,
                       U* out) {
  // A count of 0 or less has no points to divide among; nothing is written.
  const int64_t npts = nvol > 0 ? nall / nvol : 0;
  assert(nvol <= 0 || ntot >= int64_t{nvol} * ny * nx * nz);
  const AxisMap<T> m = axis_map(x, y, z, ny, nx, nz, ntot - 1);
  detail::with_family(method, [&](auto family) {
    detail::run_volumes<decltype(family), T, U>(nvol, out, V, xi, yi, zi, npts, ny, nx, nz, m);
  });
}

// The value of one volume at one point, as interp3_single_vol gives it.
template <typename T, typename U>
U interp3_single_point(const T* x, const T* y, const T* z, const U* V, int32_t ny, int32_t nx, int32_t nz, int64_t nvox,
                       T xi, T yi, T zi, InterpolationMethod method) {
  U value{};
  interp3_single_vol(x, y, z, V, ny, nx, nz, nvox, &xi, &yi, &zi, int64_t{1}, method, &value);
  return value;
}

// vsize: dimensions of V (entries 0..2 are ny, nx, nz; missing ones count 1).
// xisize: dimensions of out; its entries 0..2 count the points and, when V has
// more than three dimensions, its entries from 3 on count the volumes.
template <typename T, typename U>
void interp3(const T* x, const T* y, const T* z, const U* V, std::vector<uint32_t> vsize, const T* xi, const T* yi,
             const T* zi, std::vector<uint32_t> xisize, InterpolationMethod method, U* out) {
  constexpr std::size_t kVolumeDims = 3;
  const bool single_volume = vsize.size() <= kVolumeDims;
  if (vsize.size() < kVolumeDims) vsize.resize(kVolumeDims, 1);
  const int32_t ny = static_cast<int32_t>(vsize[0]);
  const int32_t nx = static_cast<int32_t>(vsize[1]);
  const int32_t nz = static_cast<int32_t>(vsize[2]);
  if (single_volume) {
    const int64_t nvox = BasicMath::prod<uint32_t, int64_t>(vsize, 0, 2);
    const int64_t npts = BasicMath::prod<uint32_t, int64_t>(xisize, 0, 2);
    interp3_single_vol(x, y, z, V, ny, nx, nz, nvox, xi, yi, zi, npts, method, out);
  } else {
    const int64_t ntot = BasicMath::prod<uint32_t, int64_t>(vsize);
    const int64_t nall = BasicMath::prod<uint32_t, int64_t>(xisize);
    const int32_t nvol = BasicMath::prod<uint32_t, int32_t>(xisize, 3);
    interp3_multi_vol(x, y, z, V, ny, nx, nz, ntot, nvol, xi, yi, zi, nall, method, out);
  }
}

}  // namespace Interp3
