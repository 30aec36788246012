// Index and weighting helpers shared by the Interp3 point kernels.
#pragma once

#include <complex>
#include <cstdint>
#include <type_traits>
#include <utility>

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

// body(v) for v = 0 .. N - 1, written out one call after another.
template <int32_t N, typename Body>
void for_each_volume(Volumes<N>, Body&& body) {
  detail::each_of(std::make_integer_sequence<int32_t, N>{}, body);
}

// body(v) for v = 0 .. nvol - 1 (none when nvol <= 0).
template <typename Body>
void for_each_volume(int32_t nvol, Body&& body) {
  for (int32_t v = 0; v < nvol; ++v) body(v);
}

// 0 for k < 0, n - 1 for k >= n, else k: replicates the border voxels outward.
inline int32_t clamp_index(int32_t k, int32_t n) { return k < 0 ? 0 : (k >= n ? n - 1 : k); }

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
