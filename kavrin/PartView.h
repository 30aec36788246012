// Read-only view of the real or the imaginary part of an input whose storage is
// chosen at run time: element i at p[i * stride], stride 2 for interleaved
// complex pairs, 1 for a real array; p null for an absent part.
#pragma once

#include <cstddef>

namespace kavrin {

struct PartView {
  const float* p = nullptr;
  std::ptrdiff_t stride = 1;

  float operator[](std::ptrdiff_t i) const { return p[i * stride]; }
  PartView operator+(std::ptrdiff_t n) const { return PartView{p ? p + n * stride : nullptr, stride}; }
  explicit operator bool() const { return p != nullptr; }
};

// The two views of an input: interleaved pairs when complex, else the real
// array and an absent imaginary part.
inline PartView real_view(const float* data, bool is_complex) {
  return PartView{data, is_complex ? 2 : 1};
}
inline PartView imag_view(const float* data, bool is_complex) {
  return is_complex && data ? PartView{data + 1, 2} : PartView{};
}

}  // namespace kavrin
