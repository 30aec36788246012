#include "SignalMask.h"

#include <limits>

namespace {

constexpr int kBinCounts = kLastBinCount - kFirstBinCount + 1;
// Search width of the branch-free partition point: a power of two >= kBinCounts.
constexpr int kSearchWidth = 128;

// Best j from the low and gap counts of each bin count j.
int best_bin_count(const std::vector<std::size_t>& low, const std::vector<std::size_t>& gap, std::size_t n) {
  float best_ratio = kCutoffStart;
  int best_j = 0;
  for (int t = 0; t < kBinCounts; ++t) {
    const std::size_t rest = n - low[t] - gap[t];
    const float ratio = static_cast<float>(gap[t] + 1) / static_cast<float>(low[t]) / static_cast<float>(rest);
    if (ratio < best_ratio) {
      best_ratio = ratio;
      best_j = kFirstBinCount + t;
    }
  }
  return best_j;
}

// Number of leading entries of the non-increasing e[0 .. kSearchWidth) above m.
std::size_t leading_above(const float* e, float m) {
  std::size_t pos = 0;
  for (std::size_t step = kSearchWidth / 2; step > 0; step /= 2) pos += e[pos + step - 1] > m ? step : 0;
  return pos;
}

}  // namespace

int cutoff_bin_count(const float* values, std::size_t n, float min, float range) {
  std::vector<float> e1(kSearchWidth, -std::numeric_limits<float>::infinity());
  std::vector<float> e2(kSearchWidth, -std::numeric_limits<float>::infinity());
  for (int t = 0; t < kBinCounts; ++t) {
    const float w = range / static_cast<float>(kFirstBinCount + t);
    e1[t] = min + w;
    e2[t] = (w + w) + min;
  }
  std::vector<std::size_t> low(kBinCounts, 0), gap(kBinCounts, 0);
  if (!(range >= 0.0f) || std::isinf(range)) {
    for (int t = 0; t < kBinCounts; ++t) {
      for (std::size_t k = 0; k < n; ++k) {
        const float m = values[k];
        const bool is_low = min <= m && m < e1[t];
        low[t] += is_low;
        gap[t] += !is_low && e1[t] <= m && m < e2[t];
      }
    }
    return best_bin_count(low, gap, n);
  }
  // With a finite range >= 0 both edges fall (weakly) as j grows and e1 <= e2,
  // so a value m >= min is low for the first J bin counts (m < e1) and in the
  // gap for the next K - J (m < e2); anything else (below min, not-a-number)
  // is rest for every j. Counting J and K per value gives the same classes as
  // testing all 96 bin counts.
  std::vector<std::size_t> count_j(kBinCounts + 1, 0), count_k(kBinCounts + 1, 0);
  for (std::size_t k = 0; k < n; ++k) {
    const float m = values[k];
    if (!(m >= min)) continue;
    ++count_j[leading_above(e1.data(), m)];
    ++count_k[leading_above(e2.data(), m)];
  }
  std::size_t j_at_most = 0, k_at_most = 0, total = 0;
  for (int t = 0; t <= kBinCounts; ++t) total += count_j[t];
  for (int t = 0; t < kBinCounts; ++t) {
    j_at_most += count_j[t];
    k_at_most += count_k[t];
    low[t] = total - j_at_most;
    gap[t] = j_at_most - k_at_most;
  }
  return best_bin_count(low, gap, n);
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
  // The 3 x 3 sum inside the image is the sum over three columns of vertical
  // three-pixel sums; integers make the split exact.
  std::vector<int64_t> vsum(rows * cols);
  for (std::size_t c = 0; c < cols; ++c) {
    const int32_t* col = mask + c * rows;
    int64_t* v = vsum.data() + c * rows;
    for (std::size_t r = 0; r < rows; ++r) {
      int64_t s = col[r];
      if (r > 0) s += col[r - 1];
      if (r + 1 < rows) s += col[r + 1];
      v[r] = s;
    }
  }
  int32_t changed = 0;
  for (std::size_t c = 0; c < cols; ++c) {
    const int64_t* v = vsum.data() + c * rows;
    const int64_t* left = c > 0 ? v - rows : nullptr;
    const int64_t* right = c + 1 < cols ? v + rows : nullptr;
    int32_t* col = mask + c * rows;
    for (std::size_t r = 0; r < rows; ++r) {
      int64_t sum = v[r];
      if (left) sum += left[r];
      if (right) sum += right[r];
      const int32_t value = sum >= 1 ? 1 : 0;
      changed += value != col[r];
      col[r] = value;
    }
  }
  return changed;
}
