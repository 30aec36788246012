/*
 * Sizes the grid axis by axis, keeping the element count in double so the product cannot wrap
 * before the final limit check.
 */
#include "GridSize.h"

#include <cassert>
#include <cmath>

bool make_grid_size(const float kspace_size[3], float os, GridSize& grid) {
  double elements = 1;
  for (int a = 0; a < 3; ++a) {
    assert(std::isfinite(kspace_size[a]) && kspace_size[a] >= 0);
    // Compared before every conversion, so no out-of-range value is converted.
    if (kspace_size[a] >= kMaxGridElements) return false;
    uint32_t k = static_cast<uint32_t>(kspace_size[a]);
    if (k >= 2) {
      const float scaled = static_cast<float>(k) * os;
      // Written negated so that a NaN product is refused too.
      if (!(scaled < kMaxGridElements)) return false;
      k = static_cast<uint32_t>(scaled);
    }
    grid.size[a] = k;
    // Size 5 with os 1.5 gives 7, half 3.
    grid.half[a] = k / 2;
    elements *= k;
  }
  return elements <= kMaxGridElements;
}
