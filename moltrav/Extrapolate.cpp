#include "Extrapolate.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "PlaneFit.h"
#include "SignalMask.h"

namespace {

// Body-coil value of the new ring pixels: this fraction of the image mean.
constexpr float kBodyFillFraction = 0.5f;
// Lower magnitude bound of the larger-of-both estimate, as a fraction of the range above min.
constexpr double kLowBoundFraction = 0.1;

struct MagnitudeBounds {
  float lo;  // min + 0.1 range
  float hi;  // twice the largest magnitude
};

MagnitudeBounds magnitude_bounds(const cfloat* S, std::size_t n) {
  float max = 0.0f;
  for (std::size_t g = 0; g < n; ++g) max = std::max(max, magnitude(S[g]));
  float min = max;
  for (std::size_t g = 0; g < n; ++g) {
    const float m = magnitude(S[g]);
    if (m != 0.0f && m < min) min = m;
  }
  const float range = max - min;
  return {static_cast<float>(static_cast<double>(min) + kLowBoundFraction * static_cast<double>(range)), max + max};
}

cfloat weighted_mean(const FitRows& rows) {
  float sigma = 0.0f;
  for (std::size_t m = 0; m < rows.k; ++m) sigma += rows.w[m];
  const float f = sigma != 0.0f ? 1.0f / sigma : 1.0f;
  float re = 0.0f;
  float im = 0.0f;
  for (std::size_t m = 0; m < rows.k; ++m) {
    const float fw = f * rows.w[m];
    re += fw * rows.vre[m];
    im += fw * rows.vim[m];
  }
  return {re, im};
}

// Larger of the fit and the mean, its magnitude brought into [lo, hi]. A zero
// candidate has no phase to keep and stays 0 rather than becoming 0 * inf.
cfloat bounded_larger(cfloat fit, cfloat mean, const MagnitudeBounds& b) {
  cfloat v = magnitude(fit) < magnitude(mean) ? mean : fit;
  float m = magnitude(v);
  if (m == 0.0f) return v;
  if (b.lo > m) {
    v *= b.lo / m;
    m = magnitude(v);
  }
  if (m > b.hi) v *= b.hi / m;
  return v;
}

}  // namespace

void extrapolate_sensitivity(cfloat* S, cfloat* B, int32_t* support, std::size_t rows, std::size_t cols,
                             const moltrav_pars& pars) {
  const std::size_t n = rows * cols;
  const int32_t method = pars[extrap_method];
  const FitWindow win(pars[extrap_half_width], pars[extrap_sigma], rows, cols);
  const MagnitudeBounds bounds = magnitude_bounds(S, n);
  std::vector<int32_t> old(n);
  std::vector<float> weight(n);
  FitRows fit(win.gauss.size());

  int32_t changed = 1;
  for (int32_t passes = 0; changed != 0 && passes < pars[max_rings]; ++passes) {
    std::copy(support, support + n, old.begin());
    changed = shift(support, rows, cols);

    float sum_re = 0.0f;
    float sum_im = 0.0f;
    for (std::size_t g = 0; g < n; ++g) {
      sum_re += B[g].real();
      sum_im += B[g].imag();
    }
    const float count = static_cast<float>(n);
    const cfloat fill((sum_re / count) * kBodyFillFraction, (sum_im / count) * kBodyFillFraction);
    for (std::size_t g = 0; g < n; ++g) {
      if (support[g] != old[g]) B[g] = fill;
    }
    weight_image(B, S, weight.data(), n);

    // Estimates read only pixels of old, so writing S in place is order-free.
    for (std::size_t g = 0; g < n; ++g) {
      if (support[g] == old[g]) continue;
      gather_window(win, static_cast<int64_t>(g % rows), static_cast<int64_t>(g / rows), rows, cols, old.data(),
                    weight.data(), S, fit);
      if (fit.k == 0) continue;
      switch (method) {
        case kExtrapFit: S[g] = weighted_plane_fit(fit); break;
        case kExtrapMean: S[g] = weighted_mean(fit); break;
        case kExtrapLarger: S[g] = bounded_larger(weighted_plane_fit(fit), weighted_mean(fit), bounds); break;
        default: break;
      }
    }
  }
}
