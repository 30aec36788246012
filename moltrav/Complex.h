// Complex single-precision helpers shared by the sensitivity routines.
#pragma once

#include <cmath>
#include <complex>

using cfloat = std::complex<float>;

// a / b as a * conj(b) / |b|^2 without scaling: b = 0 gives not-a-number.
inline cfloat divide_unscaled(cfloat a, cfloat b) {
  const float den = b.real() * b.real() + b.imag() * b.imag();
  return {(a.real() * b.real() + a.imag() * b.imag()) / den,
          (a.imag() * b.real() - a.real() * b.imag()) / den};
}

// Complex absolute value without intermediate overflow.
inline float magnitude(cfloat a) { return std::hypot(a.real(), a.imag()); }
