// Centred source and destination ranges of one axis for a crop or a pad.
#pragma once

#include <algorithm>
#include <cstdint>

struct OstrelRange {
  int64_t src = 0;    // first source index
  int64_t dst = 0;    // first destination index
  int64_t count = 0;  // indices in both ranges: min(n, m)
};

// Axis of old size n and new size m; crop when m < n, else pad (a plain copy
// when they are equal). The odd element of the difference d goes to the start:
// ceil(d/2) before, trunc(d/2) after. Integer halving equals the single-precision
// ceil(d * 0.5f) and trunc(d * 0.5f) for every d up to 2^24, where those are
// exact; beyond it the float form would make the two ranges differ in length.
inline OstrelRange ostrel_range(uint32_t n, uint32_t m) {
  OstrelRange r;
  r.count = std::min(n, m);
  const uint32_t d = m < n ? n - m : m - n;
  const int64_t before = (static_cast<int64_t>(d) + 1) / 2;
  if (m < n) {
    r.src = before;
  } else {
    r.dst = before;
  }
  return r;
}
