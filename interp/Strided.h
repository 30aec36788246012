// Views of one part of split-or-interleaved complex storage: the real part of
// element i of an interleaved array is p[2 * i], the imaginary part p[2 * i + 1];
// a real array is a view of stride 1. Cores take one view per part and so serve
// MATLAB's interleaved complex arrays without copies. The stride is a template
// argument where a loop is compiled once per storage, or chosen at run time
// (kRunTimeStride) where one compiled path serves both.
#pragma once

#include <cstddef>

constexpr std::ptrdiff_t kRunTimeStride = 0;

template <typename T, std::ptrdiff_t Stride = 1>
struct Strided {
  static constexpr std::ptrdiff_t kStride = Stride;
  T* p = nullptr;

  T& operator[](std::ptrdiff_t i) const { return p[i * Stride]; }
  Strided operator+(std::ptrdiff_t n) const { return Strided{p + n * Stride}; }
  explicit operator bool() const { return p != nullptr; }
};

template <typename T>
struct Strided<T, kRunTimeStride> {
  static constexpr std::ptrdiff_t kStride = kRunTimeStride;
  T* p = nullptr;
  std::ptrdiff_t stride = 1;

  T& operator[](std::ptrdiff_t i) const { return p[i * stride]; }
  Strided operator+(std::ptrdiff_t n) const { return Strided{p ? p + n * stride : nullptr, stride}; }
  explicit operator bool() const { return p != nullptr; }
};

template <typename T>
using RunTimeStrided = Strided<T, kRunTimeStride>;

// Real and imaginary views of interleaved complex storage.
template <typename T>
Strided<T, 2> real_part(T* interleaved) {
  return Strided<T, 2>{interleaved};
}
template <typename T>
Strided<T, 2> imag_part(T* interleaved) {
  return Strided<T, 2>{interleaved + 1};
}

// The two run-time-stride views of one array: its interleaved pairs when
// complex, else its elements and an absent imaginary part.
template <typename T>
struct Parts {
  RunTimeStrided<T> re, im;

  static Parts of(T* p, bool interleaved) {
    if (!p) return {};
    return interleaved ? Parts{{p, 2}, {p + 1, 2}} : Parts{{p, 1}, {}};
  }
};

// True when re and im are the two parts of one interleaved array, so that a
// loop may move each (re, im) pair as one.
template <class View>
bool one_interleaved(View re, View im) {
  if constexpr (View::kStride == 2) {
    return re && im && im.p == re.p + 1;
  } else if constexpr (View::kStride == kRunTimeStride) {
    return re && im && re.stride == 2 && im.stride == 2 && im.p == re.p + 1;
  } else {
    return false;
  }
}
