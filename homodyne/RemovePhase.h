// The per-element removal of a low-resolution image's phase from data, in
// place: data <- real(data * conj(low)) / |low|, imaginary part 0, for any
// finite low whose result is finite, tiny and huge ones included.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "Pairs.h"

namespace homodyne_detail {

// Squared magnitudes |low|^2 inside which the single-precision phase factor is
// accurate: from 2^-102 up, a square rounded in the subnormal range errs by at
// most 2^-150, 2^-48 of the sum, far below its own rounding; up to FLT_MAX
// nothing overflows. Other values (and 0, NaN, Inf) take the factor in double.
constexpr float kMinSafeNorm = 0x1p-102f;
constexpr float kMaxSafeNorm = std::numeric_limits<float>::max();
// Elements corrected together; a block's single-precision results wait in a
// first-level-cache buffer until the block is known to be safe.
constexpr int64_t kBlock = 1024;

// The data of one volume, element e: the phase of a factor (c, s) =
// conj(low) / |low| applied in T, and the result stored with imaginary part 0.
struct PairData {  // interleaved parts through one base, so the loops vectorise
  float* d;
  float real(int64_t e) const { return d[2 * e]; }
  template <class T>
  T phase(int64_t e, T c, T s) const {
    return c * d[2 * e] - s * d[2 * e + 1];
  }
  void store(int64_t e, float v) const {
    d[2 * e] = v;
    d[2 * e + 1] = 0.0f;
  }
};
template <class DataView>
struct SplitData {
  DataView re, im;
  float real(int64_t e) const { return re[e]; }
  template <class T>
  T phase(int64_t e, T c, T s) const {
    return c * re[e] - s * im[e];
  }
  void store(int64_t e, float v) const {
    re[e] = v;
    im[e] = 0.0f;
  }
};
template <class DataView>
struct RealData {  // the factor's imaginary part has nothing to multiply
  DataView re;
  float real(int64_t e) const { return re[e]; }
  template <class T>
  T phase(int64_t e, T c, T) const {
    return c * re[e];
  }
  void store(int64_t e, float v) const { re[e] = v; }
};

// The data's element e corrected by the phase of low (lr, li), in precision T.
template <class T, class Data>
T corrected(const Data& x, int64_t e, T lr, T li) {
  const T m = std::sqrt(lr * lr + li * li);
  return x.phase(e, lr / m, -li / m);
}

// Non-short-circuit, so that a loop holding it vectorises; false for NaN.
inline bool safe_norm(float q) { return (q >= kMinSafeNorm) & (q <= kMaxSafeNorm); }

// A complex low, block by block: the vectorised single-precision loop, whose
// results are stored as they are when the whole block is safe; in any other
// block the unsafe elements take the exact factor, in double, instead.
template <class LowView, class Data>
void correct_by_complex_low(const Data& x, LowView lre, LowView lim, int64_t count) {
  float out[kBlock];
  for (int64_t b = 0; b < count; b += kBlock) {
    const int64_t n = std::min(kBlock, count - b);
    int safe = 1;
    for (int64_t i = 0; i < n; ++i) {
      const float lr = lre[b + i], li = lim[b + i];
      safe &= safe_norm(lr * lr + li * li);
      out[i] = corrected(x, b + i, lr, li);
    }
    if (safe) {
      for (int64_t i = 0; i < n; ++i) x.store(b + i, out[i]);
      continue;
    }
    for (int64_t i = 0; i < n; ++i) {
      const float lr = lre[b + i], li = lim[b + i];
      x.store(b + i, safe_norm(lr * lr + li * li) ? out[i] : static_cast<float>(corrected<double>(x, b + i, lr, li)));
    }
  }
}

// The per-element correction over one volume of count elements: lre/lim are
// the low-resolution values (lim absent for a real image), re/im the data's
// (im absent for real data). A real image's factor lr / |lr| is exact for every
// lr, and equals the single-precision lr / sqrt(lr * lr) wherever that square
// is a normal number; the data's imaginary part is dropped without entering
// the result.
template <class DataView, class LowView>
void correct_volume(DataView re, DataView im, LowView lre, LowView lim, int64_t count) {
  const auto correct = [&](const auto& x) {
    if (lim) {
      correct_by_complex_low(x, lre, lim, count);
    } else {
      for (int64_t e = 0; e < count; ++e) x.store(e, (lre[e] / std::fabs(lre[e])) * x.real(e));
    }
  };
  if (float* const d = pair_base(re, im)) {
    correct(PairData{d});
  } else if (im) {
    correct(SplitData<DataView>{re, im});
  } else {
    correct(RealData<DataView>{re});
  }
}

}  // namespace homodyne_detail
