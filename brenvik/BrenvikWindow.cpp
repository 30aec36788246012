#include "BrenvikWindow.h"

#include <cmath>

namespace {

// Hamming window 0.54 + 0.46 cos(t); its lowest value is 0.08.
constexpr double kHammingAlpha = 0.54;
constexpr double kHammingBeta = 0.46;
// Strength cap: the edge value 1 - s stays at or above 0.085, inside the range
// of the raised cosine.
constexpr double kStrengthCap = 0.915;
// 2 pi rounded to single precision.
constexpr float kTwoPi = 6.2831855f;

}  // namespace

void brenvik_window(std::vector<float>& w, double s, int32_t S) {
  if (s > kStrengthCap) s = kStrengthCap;
  if (s < 0.0) s = 0.0;
  const float edge = static_cast<float>(1.0 - s);
  // The angle where the raised cosine reaches the edge value.
  const double phi = std::acos((static_cast<double>(edge) - kHammingAlpha) / kHammingBeta);
  const float sampled = static_cast<float>(static_cast<uint32_t>(S));
  const float span = sampled * kTwoPi * 0.5f;
  const float scale = static_cast<float>(static_cast<double>(span) / phi);

  const int64_t n = static_cast<int64_t>(w.size());
  const int64_t centre = static_cast<int64_t>(std::floor(static_cast<float>(n) * 0.5f));
  const int64_t lo = -static_cast<int64_t>(std::floor(sampled * 0.5f));
  const int64_t hi = static_cast<int64_t>(std::ceil(sampled * 0.5f)) - 1;
  for (int64_t i = 0; i < n; ++i) {
    const int64_t c = i - centre;
    if (c < lo || c > hi) {
      w[i] = 0.0f;
      continue;
    }
    const float t = static_cast<float>(c) * kTwoPi / scale;
    w[i] = static_cast<float>(kHammingAlpha + kHammingBeta * std::cos(static_cast<double>(t)));
  }
}
