// Phase-preserving sum of squares: the root-sum-of-squares magnitude with the
// phase of the channel sum weighted by each channel's mean magnitude over the
// extra-attribute dimension.
#pragma once

#include <algorithm>
#include <cmath>

#include "ChannelLayout.h"
#include "Strided.h"

namespace pcsos_detail {

template <typename V>
float magnitude(V re, V im, int64_t q) {
  const float a = re[q];
  const float c = im ? im[q] : 0.0f;
  return std::sqrt(a * a + c * c);
}

// Weights of len consecutive samples from q0: the mean magnitude over the
// extra-attribute dimension at the sample's position. The position of index 0
// along that dimension is q - u + (u mod T), u = q mod (T K), taken from the
// sample itself, so combining along that dimension averages over its channels
// and never reads past them.
template <typename V>
void weights(V re, V im, const ChannelLayout& L, int64_t q0, int64_t len, float* w) {
  if (L.K == 1) {
    for (int64_t k = 0; k < len; ++k) w[k] = magnitude(re, im, q0 + k);
    return;
  }
  const int64_t tk = L.T * L.K;
  int64_t u = q0 % tk;
  int64_t ut = u % L.T;
  const float count = static_cast<float>(L.K);
  for (int64_t k = 0; k < len; ++k) {
    const int64_t v = q0 + k - u + ut;
    float sum = 0.0f;
    for (int64_t e = 0; e < L.K; ++e) sum += magnitude(re, im, v + e * L.T);
    w[k] = sum / count;
    if (++ut == L.T) ut = 0;
    if (++u == tk) u = ut = 0;
  }
}

}  // namespace pcsos_detail

// re, im: the data (im absent for real data); outRe, outIm: one complex value
// per output, in the output's column-major order.
template <typename V, typename W>
void pcsos(V re, V im, CoilDims dims, int dim, W outRe, W outIm) {
  const ChannelLayout L(dims, dim);
  float S[kCoilRun], X[kCoilRun], Y[kCoilRun], w[kCoilRun];
  for (int64_t m = 0; m < L.blocks; ++m) {
    for (int64_t r0 = 0; r0 < L.b; r0 += kCoilRun) {
      const int64_t len = std::min(kCoilRun, L.b - r0);
      std::fill(S, S + len, 0.0f);
      std::fill(X, X + len, 0.0f);
      std::fill(Y, Y + len, 0.0f);
      for (int64_t j = 0; j < L.n; ++j) {
        const int64_t q = L.base(m, r0) + j * L.b;
        pcsos_detail::weights(re, im, L, q, len, w);
        V a = re + q;
        if (im) {
          V c = im + q;
          for (int64_t k = 0; k < len; ++k) {
            S[k] += a[k] * a[k];
            S[k] += c[k] * c[k];
            X[k] += w[k] * a[k];
            Y[k] += w[k] * c[k];
          }
        } else {
          for (int64_t k = 0; k < len; ++k) {
            S[k] += a[k] * a[k];
            X[k] += w[k] * a[k];
          }
        }
      }
      const int64_t i0 = m * L.b + r0;
      for (int64_t k = 0; k < len; ++k) {
        const float phase = static_cast<float>(std::atan2(static_cast<double>(Y[k]), static_cast<double>(X[k])));
        const double root = std::sqrt(S[k]);
        outRe[i0 + k] = static_cast<float>(std::cos(static_cast<double>(phase)) * root);
        outIm[i0 + k] = static_cast<float>(std::sin(static_cast<double>(phase)) * root);
      }
    }
  }
}
