// A view of one part of split-or-interleaved complex storage: the real part of
// element i of an interleaved array is p[2 * i], the imaginary part p[2 * i + 1];
// a real array is a view of stride 1. Cores take one view per part and so serve
// MATLAB's interleaved complex arrays without copies.
#pragma once

#include <cstddef>

template <typename T, std::ptrdiff_t Stride = 1>
struct Strided {
  static constexpr std::ptrdiff_t kStride = Stride;
  T* p = nullptr;

  T& operator[](std::ptrdiff_t i) const { return p[i * Stride]; }
  Strided operator+(std::ptrdiff_t n) const { return Strided{p + n * Stride}; }
  explicit operator bool() const { return p != nullptr; }
};

// Real and imaginary views of interleaved complex storage.
template <typename T>
Strided<T, 2> real_part(T* interleaved) { return Strided<T, 2>{interleaved}; }
template <typename T>
Strided<T, 2> imag_part(T* interleaved) { return Strided<T, 2>{interleaved + 1}; }
