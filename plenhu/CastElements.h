// Conversion of one source element to the element type of an OutputType:
// floating values truncate toward zero, integers keep their low-order bits
// (sign-extending signed sources), and integers become the nearest single.
// Floating values beyond the target's range saturate at its limits and NaN
// becomes 0, so no conversion is undefined.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <type_traits>

#include "OutputType.h"

namespace plenhu_cast {

// Truncation toward zero of a double into the integer type D, saturating
// outside its range; NaN gives 0.
template <typename D>
D truncate(double v) {
  if (std::isnan(v)) return D(0);
  constexpr double kLow = static_cast<double>(std::numeric_limits<D>::min());
  // 2^bits for unsigned types and 2^(bits-1) for signed ones, both exact doubles.
  constexpr double kBeyond = 2.0 * (static_cast<double>(std::numeric_limits<D>::max() / 2) + 1.0);
  if (v <= kLow) return std::numeric_limits<D>::min();
  if (v >= kBeyond) return std::numeric_limits<D>::max();
  return static_cast<D>(v);
}

template <typename D, typename S>
D element(S v) {
  if constexpr (std::is_floating_point_v<D>) {
    return static_cast<D>(v);
  } else if constexpr (std::is_floating_point_v<S>) {
    return truncate<D>(static_cast<double>(v));
  } else {
    return static_cast<D>(v);
  }
}

template <typename D, typename S>
void convert(const S* src, std::ptrdiff_t stride, std::size_t n, void* dst) {
  D* out = static_cast<D*>(dst);
  for (std::size_t k = 0; k < n; ++k) out[k] = element<D>(src[k * stride]);
}

}  // namespace plenhu_cast

// Converts n elements (element k at re[k * stride], its imaginary part at
// im[k * stride], im null for real data) into dst as elements of `type`;
// output_complex_single writes (re, im) pairs and is served from double
// sources only. Returns false when S does not support `type`.
template <typename S>
bool cast_elements(const S* re, const S* im, std::ptrdiff_t stride, std::size_t n, OutputType type, void* dst) {
  using namespace plenhu_cast;
  switch (type) {
    case output_uint8: convert<uint8_t>(re, stride, n, dst); return true;
    case output_uint16: convert<uint16_t>(re, stride, n, dst); return true;
    case output_uint32: convert<uint32_t>(re, stride, n, dst); return true;
    case output_int32: convert<int32_t>(re, stride, n, dst); return true;
    case output_int16: convert<int16_t>(re, stride, n, dst); return true;
    case output_uint64: convert<uint64_t>(re, stride, n, dst); return true;
    case output_single: convert<float>(re, stride, n, dst); return true;
    case output_complex_single:
      if constexpr (std::is_same_v<S, double>) {
        float* out = static_cast<float*>(dst);
        for (std::size_t k = 0; k < n; ++k) {
          out[2 * k] = static_cast<float>(re[k * stride]);
          out[2 * k + 1] = im ? static_cast<float>(im[k * stride]) : 0.0f;
        }
        return true;
      }
      return false;
  }
  return false;
}
