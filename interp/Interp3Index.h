// Index and weighting helpers shared by the Interp3 point kernels.
#pragma once

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>

#include <xmmintrin.h>

namespace Interp3 {

// A volume count fixed at compile time: the kernels' volume loop then unrolls.
// The run-time count is a plain int32_t; both run the same per-volume arithmetic.
template <int32_t N>
using Volumes = std::integral_constant<int32_t, N>;

namespace detail {
template <typename Body, int32_t... V>
void each_of(std::integer_sequence<int32_t, V...>, Body& body) {
  (body(V), ...);
}
}  // namespace detail

// body(v) for v = 0 .. N - 1, written out one call after another (the kernels
// mark their bodies always_inline: a call per volume would cost more than the
// unrolling saves).
template <int32_t N, typename Body>
void for_each_volume(Volumes<N>, Body&& body) {
  detail::each_of(std::make_integer_sequence<int32_t, N>{}, body);
}

// body(v) for v = 0 .. nvol - 1 (none when nvol <= 0).
template <typename Body>
void for_each_volume(int32_t nvol, Body&& body) {
  for (int32_t v = 0; v < nvol; ++v) body(v);
}

// Four single-precision lanes. Arithmetic on them rounds lane by lane exactly
// as the scalar operations do, so values of several volumes side by side give
// each volume's scalar result bit for bit.
using Lanes = __m128;

// Values of U in one vector of lanes: 4 real or 2 complex.
template <typename U>
constexpr int32_t kPerLanes = static_cast<int32_t>(sizeof(Lanes) / sizeof(U));

// Element i of the kPerLanes<U> volumes from V on (nvox elements apart).
inline Lanes gather_volumes(const float* V, std::ptrdiff_t nvox, int32_t i) {
  return _mm_set_ps(V[3 * nvox + i], V[2 * nvox + i], V[nvox + i], V[i]);
}
inline Lanes gather_volumes(const std::complex<float>* V, std::ptrdiff_t nvox, int32_t i) {
  const Lanes low = _mm_loadl_pi(_mm_setzero_ps(), reinterpret_cast<const __m64*>(V + i));
  return _mm_loadh_pi(low, reinterpret_cast<const __m64*>(V + nvox + i));
}

// The inverse: value k of l to out[k * stride].
inline void scatter_volumes(Lanes l, float* out, int64_t stride) {
  alignas(16) float v[4];
  _mm_store_ps(v, l);
  for (int32_t k = 0; k < 4; ++k) out[k * stride] = v[k];
}
inline void scatter_volumes(Lanes l, std::complex<float>* out, int64_t stride) {
  _mm_storel_pi(reinterpret_cast<__m64*>(out), l);
  _mm_storeh_pi(reinterpret_cast<__m64*>(out + stride), l);
}

// The volumes in groups of G: group(v) for v = 0, G, 2G, ... while a whole
// group fits, then single(v) for the rest; unrolled for a compile-time count.
template <int32_t G, int32_t N, typename Group, typename Single>
__attribute__((always_inline)) inline void for_volume_groups(Volumes<N>, Group&& group, Single&& single) {
  auto grouped = [&](int32_t g) __attribute__((always_inline)) { group(g * G); };
  auto rest = [&](int32_t r) __attribute__((always_inline)) { single(N / G * G + r); };
  detail::each_of(std::make_integer_sequence<int32_t, N / G>{}, grouped);
  detail::each_of(std::make_integer_sequence<int32_t, N % G>{}, rest);
}

template <int32_t G, typename Group, typename Single>
__attribute__((always_inline)) inline void for_volume_groups(int32_t nvol, Group&& group, Single&& single) {
  int32_t v = 0;
  for (; v + G <= nvol; v += G) group(v);
  for (; v < nvol; ++v) single(v);
}

// 0 for k < 0, n - 1 for k >= n, else k (n >= 1): replicates the border voxels
// outward. Written as min/max so that it compiles without branches.
inline int32_t clamp_index(int32_t k, int32_t n) { return std::min(std::max(k, 0), n - 1); }

// A whole value of T as a signed 32-bit index. Values beyond the 32-bit range
// (and NaN) are first pulled to +-kIndexLimit: that is outside every volume, so
// clamping still picks the border voxel and neighbour offsets cannot overflow.
template <typename T>
int32_t to_index(T whole) {
  // Largest single-precision value below 2^31.
  constexpr T kIndexLimit = T(2147483520.0);
  const T bounded = whole > -kIndexLimit ? (whole < kIndexLimit ? whole : kIndexLimit) : -kIndexLimit;
  return static_cast<int32_t>(bounded);
}

// A position split into the 0-based index of the voxel at or below it,
// floor(pos) - 1, and the fraction t = pos - floor(pos) in [0, 1).
template <typename T>
struct Split {
  int32_t base;
  T t;
};

template <typename T>
Split<T> split_position(T pos) {
  // Below 2^23 in magnitude the floor comes from the integer part, much cheaper
  // than std::floor on SSE2; larger singles are whole already.
  constexpr T kAllWhole = T(8388608.0);
  if (std::fabs(pos) < kAllWhole) {
    const int32_t i = static_cast<int32_t>(pos);
    const int32_t f = pos < T(i) ? i - 1 : i;
    return {f - 1, T(pos - T(f))};
  }
  const T f = std::floor(pos);
  return {to_index(T(f - T(1))), T(pos - f)};
}

// A real weight times a value; a complex value has each part scaled on its
// own, so complex results equal those of its parts interpolated as real data.
template <typename T>
T weigh(T w, T v) {
  return w * v;
}
template <typename T>
std::complex<T> weigh(T w, std::complex<T> v) {
  return {w * v.real(), w * v.imag()};
}

}  // namespace Interp3
