// Root sum of squares over the channels of dimension dim (0-based).
#pragma once

#include <algorithm>
#include <cmath>

#include "ChannelLayout.h"
#include "Strided.h"

namespace sos_detail {

// Adds the squares of C consecutive channels (stride apart from q) to the run
// s[0..len), channel by channel, re^2 before im^2: the order of a one-channel
// loop, with fewer passes over s.
template <int C, bool HasIm, typename V>
void add_channels(float* s, V re, V im, int64_t q, int64_t stride, int64_t len) {
  for (int64_t k = 0; k < len; ++k) {
    float t = s[k];
    for (int c = 0; c < C; ++c) {
      const int64_t o = q + c * stride + k;
      t = re[o] * re[o] + t;
      if (HasIm) t = t + im[o] * im[o];
    }
    s[k] = t;
  }
}

template <bool HasIm, typename V>
void add_all_channels(float* s, V re, V im, int64_t q, const ChannelLayout& L, int64_t len) {
  int64_t j = 0;
  for (; j + 1 < L.n; j += 2) add_channels<2, HasIm>(s, re, im, q + j * L.b, L.b, len);
  if (j < L.n) add_channels<1, HasIm>(s, re, im, q + j * L.b, L.b, len);
}

}  // namespace sos_detail

// re, im: the data (im absent for real data); out: one real value per output,
// in the output's column-major order. Sums run over the channels in order,
// re^2 first then im^2, in single precision.
template <typename V, typename W>
void sos(V re, V im, CoilDims dims, int dim, W out) {
  const ChannelLayout L(dims, dim);
  float s[kCoilRun];
  for (int64_t m = 0; m < L.blocks; ++m) {
    for (int64_t r0 = 0; r0 < L.b; r0 += kCoilRun) {
      const int64_t len = std::min(kCoilRun, L.b - r0);
      std::fill(s, s + len, 0.0f);
      if (im) {
        sos_detail::add_all_channels<true>(s, re, im, L.base(m, r0), L, len);
      } else {
        sos_detail::add_all_channels<false>(s, re, im, L.base(m, r0), L, len);
      }
      W o = out + (m * L.b + r0);
      for (int64_t k = 0; k < len; ++k) o[k] = std::sqrt(s[k]);
    }
  }
}
