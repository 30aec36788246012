/*
 * Does the arithmetic before and after a filtered back-projection. half_sine_lobes reshapes the
 * projection columns that go in, and fill_from_backprojection thresholds the magnitude that comes
 * out and adds pixels to the mask. Both change the caller's array in place and share no state.
 */
#include "MaskFill.h"

#include <cmath>
#include <vector>

namespace {
constexpr double kPi = 3.14159265358979323846;
// Threshold schedule, as fractions of the peak: start, step and attempt count.
constexpr float kFirstThreshold = 0.9f;
constexpr double kThresholdStep = 0.1;
constexpr int kAttempts = 9;
// A candidate is accepted when it loses fewer than this fraction of the mask.
constexpr double kLostFraction = 0.05;
}  // namespace

void half_sine_lobes(double* R, std::size_t nbins, std::size_t cols) {
  for (std::size_t c = 0; c < cols; ++c) {
    double* col = R + c * nbins;
    std::size_t first = 0;
    std::size_t last = 0;
    bool seen = false;
    for (std::size_t i = 0; i < nbins; ++i) {
      if (col[i] != 0.0) {
        if (!seen) first = i;
        last = i;
        seen = true;
      }
    }
    // Equal ends would make the step below a division by zero.
    if (first == last) continue;
    // With non-zero bins from 2 to 6 the step is pi / 4, so bin 4 gets sin(pi / 2) = 1.
    const double step = kPi / static_cast<double>(last - first);
    for (std::size_t i = 0; i < nbins; ++i) {
      col[i] = (i < first || i > last) ? 0.0 : std::sin(static_cast<double>(i - first) * step);
    }
  }
}

void fill_from_backprojection(int32_t* mask, const float* F, std::size_t n) {
  int64_t count = 0;
  float peak = 0.0f;
  for (std::size_t k = 0; k < n; ++k) {
    count += mask[k] == 1;
    if (F[k] > peak) peak = F[k];
  }
  std::vector<int32_t> candidate(n);
  float t = kFirstThreshold;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    const float level = t * peak;
    int64_t lost = 0;
    for (std::size_t k = 0; k < n; ++k) {
      candidate[k] = F[k] >= level ? 1 : 0;
      // For a 0/1 mask the difference is 1 only where the mask is set and the candidate is not.
      lost += mask[k] - candidate[k] == 1;
    }
    // A mask of 200 pixels accepts a loss of at most 9. An empty mask never passes this test, so
    // its ninth candidate is used.
    if (static_cast<double>(lost) < kLostFraction * static_cast<double>(count)) break;
    t = static_cast<float>(static_cast<double>(t) - kThresholdStep);
  }
  for (std::size_t k = 0; k < n; ++k) mask[k] |= candidate[k];
}
