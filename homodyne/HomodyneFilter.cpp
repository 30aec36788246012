/*
 * Turns the sampled k range of one axis into per-sample weights and a crop pair.
 * homodyne_axis_filter screens out absent, near-symmetric and NaN ranges, then calculate_filter
 * tests the sampled fraction, converts k positions to array indices and fills the weights. Neither
 * keeps state; results go into the caller's buffers.
 */
#include "HomodyneFilter.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Truncation toward zero to a signed 32-bit integer; NaN gives 0 and values
// beyond the range saturate (they then lie off every axis).
int32_t truncate_to_int32(double x) {
  // Converting NaN or an out-of-range double to an integer is undefined, so these cases return
  // before the cast.
  if (std::isnan(x)) return 0;
  if (x >= static_cast<double>(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
  if (x <= static_cast<double>(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(x);
}

// Index of position k among the searched positions lo ... hi - 1, or -1.
int64_t mark_index(int64_t k, int64_t lo, int64_t hi, int64_t n) {
  if (k < lo || k > hi - 1 || k - lo >= n) return -1;
  return k - lo;
}

}  // namespace

FilterStatus calculate_filter(int32_t n, const double* range, float* weights, int32_t* pair) {
  const int64_t kmin = truncate_to_int32(range[0]);
  const int64_t kmax = truncate_to_int32(range[1]);
  const float nf = static_cast<float>(n);
  const int64_t lo = static_cast<int32_t>(std::ceil(-0.5f * nf));
  const int64_t hi = static_cast<int32_t>(std::ceil(0.5f * nf)) - 1;

  // The divisor is odd and so never zero; {-2, 3} gives 6 / 7, about 0.857.
  const float frac = static_cast<float>(kmax - kmin + 1) / static_cast<float>(2 * std::max(kmin, kmax) + 1);
  const double fd = frac;
  if (!(fd < kMaxFraction && fd >= kMinFraction)) return FilterStatus::rejected;

  const int64_t ia = mark_index(kmin, lo, hi, n);
  const int64_t i0 = mark_index(0, lo, hi, n);
  const int64_t ib = mark_index(-kmin, lo, hi, n);
  if (ia < 0 || i0 < 0 || ib < 0) return FilterStatus::outside;
  assert(ia <= i0 && i0 <= ib);

  // With n = 8 and range {-2, 3} the marks are 2, 4, 6 and the weights 0, 0, 0, 0.75, 1, 1.25, 2,
  // 2. When kmin is 0, span is 0 too, but both ramp conditions are then false, so nothing divides
  // by it.
  const float span = static_cast<float>(ib - i0);
  for (int64_t i = 0; weights != nullptr && i < n; ++i) {
    float w = 1.0f;
    if (i <= ia) w = 0.0f;
    if (i >= ib) w = 2.0f;
    if (ia < i && i < i0) {
      const float t = static_cast<float>(i0 - i) / span;
      w = 2.0f - static_cast<float>(static_cast<double>(t) * t + 1.0);
    }
    if (i0 <= i && i < ib) {
      const float t = static_cast<float>(i - i0) / span;
      w = static_cast<float>(static_cast<double>(t) * t + 1.0);
    }
    weights[i] = w;
  }
  pair[0] = static_cast<int32_t>(ia);
  pair[1] = static_cast<int32_t>(ib);
  return FilterStatus::accepted;
}

FilterStatus homodyne_axis_filter(int32_t n, const double* range, float* weights, int32_t* pair) {
  const int32_t whole[2] = {0, n - 1};
  if (range == nullptr || std::fabs(range[0] + range[1]) <= kSymmetricSum || std::isnan(range[0] + range[1])) {
    std::copy(whole, whole + 2, pair);
    return FilterStatus::rejected;
  }
  const FilterStatus status = calculate_filter(n, range, weights, pair);
  // An outside result leaves pair unwritten, so check the status before reading it.
  if (status == FilterStatus::rejected) std::copy(whole, whole + 2, pair);
  return status;
}
