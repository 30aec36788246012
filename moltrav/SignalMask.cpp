#include "SignalMask.h"

#include <limits>

int cutoff_bin_count(const float* values, std::size_t n, float min, float range) {
  float best_ratio = kCutoffStart;
  int best_j = 0;
  for (int j = kFirstBinCount; j <= kLastBinCount; ++j) {
    const float w = range / static_cast<float>(j);
    const float e1 = min + w;
    const float e2 = (w + w) + min;
    std::size_t low = 0;
    std::size_t gap = 0;
    for (std::size_t k = 0; k < n; ++k) {
      const float m = values[k];
      const bool is_low = min <= m && m < e1;
      low += is_low;
      gap += !is_low && e1 <= m && m < e2;
    }
    const std::size_t rest = n - low - gap;
    const float ratio = static_cast<float>(gap + 1) / static_cast<float>(low) / static_cast<float>(rest);
    if (ratio < best_ratio) {
      best_ratio = ratio;
      best_j = j;
    }
  }
  return best_j;
}

void mask_image(const float* image, int32_t* mask, std::size_t n, float cutoff) {
  if (cutoff == kSearchOwnCutoff) {
    float min = std::numeric_limits<float>::infinity();
    float max = -std::numeric_limits<float>::infinity();
    for (std::size_t k = 0; k < n; ++k) {
      if (image[k] < min) min = image[k];
      if (image[k] > max) max = image[k];
    }
    const float range = max - min;
    cutoff = (range / static_cast<float>(cutoff_bin_count(image, n, min, range))) + min;
  }
  for (std::size_t k = 0; k < n; ++k) mask[k] = image[k] > cutoff ? 1 : 0;
}

int32_t shift(int32_t* mask, std::size_t rows, std::size_t cols) {
  const std::vector<int32_t> old(mask, mask + rows * cols);
  int32_t changed = 0;
  for (std::size_t c = 0; c < cols; ++c) {
    const std::size_t c0 = c == 0 ? 0 : c - 1;
    const std::size_t c1 = c + 1 == cols ? c : c + 1;
    for (std::size_t r = 0; r < rows; ++r) {
      const std::size_t r0 = r == 0 ? 0 : r - 1;
      const std::size_t r1 = r + 1 == rows ? r : r + 1;
      int64_t sum = 0;
      for (std::size_t cc = c0; cc <= c1; ++cc) {
        for (std::size_t rr = r0; rr <= r1; ++rr) sum += old[rr + cc * rows];
      }
      const int32_t value = sum >= 1 ? 1 : 0;
      const std::size_t g = r + c * rows;
      if (value != old[g]) ++changed;
      mask[g] = value;
    }
  }
  return changed;
}
