// Mean of channel 0 and the later channels turned by +-90 degrees, the sign
// fixed by the phase of channel 0 over channel 1 where channel 0 is largest.
#pragma once

#include <cmath>
#include <complex>

#include "ChannelLayout.h"
#include "Strided.h"

// re, im: the data (im absent for real data); outRe, outIm: zero-filled, one
// complex value per output. Fewer than 2 channels: nothing is written.
template <typename V, typename W>
void qbc(V re, V im, CoilDims dims, int dim, W outRe, W outIm) {
  const ChannelLayout L(dims, dim);
  if (L.n < 2) return;
  auto sample = [&](int64_t q) { return std::complex<float>(re[q], im ? im[q] : 0.0f); };

  // The first output with the largest channel-0 magnitude fixes the sign.
  float e = 1.0f, best = 0.0f;
  for (int64_t m = 0; m < L.blocks; ++m) {
    for (int64_t r = 0; r < L.b; ++r) {
      const int64_t p = L.base(m, r);
      const std::complex<float> c0 = sample(p);
      const float mag = std::sqrt(c0.real() * c0.real() + c0.imag() * c0.imag());
      if (mag > best) {
        const std::complex<float> z = c0 / sample(p + L.b);
        const float angle =
            static_cast<float>(std::atan2(static_cast<double>(z.imag()), static_cast<double>(z.real())));
        e = angle < 0.0f ? -1.0f : 1.0f;
        best = mag;
      }
    }
  }

  const float n = static_cast<float>(L.n);
  for (int64_t m = 0; m < L.blocks; ++m) {
    for (int64_t r = 0; r < L.b; ++r) {
      const int64_t p = L.base(m, r), i = m * L.b + r;
      const std::complex<float> c0 = sample(p);
      outRe[i] += c0.real() / n;
      outIm[i] += c0.imag() / n;
      for (int64_t j = 1; j < L.n; ++j) {
        const std::complex<float> c = sample(p + j * L.b);
        outRe[i] += -(c.imag() / n) * e;
        outIm[i] += (c.real() / n) * e;
      }
    }
  }
}
