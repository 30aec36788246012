// Complex single-precision helpers shared by the sensitivity routines.
#pragma once

#include <cmath>
#include <complex>

using cfloat = std::complex<float>;

// a / b as a * conj(b) / |b|^2 without scaling: b = 0 gives not-a-number.
inline cfloat divide_unscaled(cfloat a, cfloat b) {
  const float den = b.real() * b.real() + b.imag() * b.imag();
  return {(a.real() * b.real() + a.imag() * b.imag()) / den, (a.imag() * b.real() - a.real() * b.imag()) / den};
}

// Complex absolute value without intermediate overflow: the squares are formed
// in double precision, where no single-precision value overflows, as the C
// library's single-precision hypot does; an infinite part gives infinity even
// beside a not-a-number, as hypot does.
inline float magnitude(cfloat a) {
  const double re = a.real(), im = a.imag();
  if (std::isinf(re) || std::isinf(im)) return INFINITY;
  return static_cast<float>(std::sqrt(re * re + im * im));
}
