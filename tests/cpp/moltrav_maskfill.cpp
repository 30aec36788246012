#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "MaskFill.h"

namespace {

TEST(HalfSineLobes, ColumnsByExtent) {
  // Columns of 6 bins: non-zero over bins 1..4, a single bin, none, all six.
  std::vector<double> R = {0, 2, 0, -1, 5, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1};
  half_sine_lobes(R.data(), 6, 4);
  const double s3 = std::sin(M_PI / 3), s5a = std::sin(M_PI / 5), s5b = std::sin(2 * M_PI / 5);
  const std::vector<double> want = {0, 0, s3, s3, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, s5a, s5b, s5b, s5a, 0};
  for (std::size_t k = 0; k < R.size(); ++k) EXPECT_NEAR(R[k], want[k], 1e-15) << k;
}

TEST(FillFromBackprojection, FirstThresholdThatKeepsTheMask) {
  // Mask of 20 ones, F falling from 1 to 0.04 over them: every threshold down
  // to 0.1 loses at least one pixel (5 % of 20), so the ninth candidate is used.
  const std::size_t n = 30;
  std::vector<int32_t> mask(n, 0);
  std::vector<float> F(n, 0.0f);
  for (std::size_t k = 0; k < 20; ++k) {
    mask[k] = 1;
    F[k] = 1.0f - 0.05f * float(k) - 0.01f;  // 0.99 .. 0.04
  }
  F[25] = 0.5f;   // outside the mask, above 0.1: added
  F[26] = 0.05f;  // below every threshold tried: stays out
  F[0] = 1.0f;
  fill_from_backprojection(mask.data(), F.data(), n);
  for (std::size_t k = 0; k < n; ++k) EXPECT_EQ(mask[k], k < 20 || k == 25 ? 1 : 0) << k;

  // A lowest in-mask value of 0.34: thresholds 0.9 .. 0.4 lose pixels, 0.3
  // (0.9 - 6 x 0.1) is accepted and keeps F = 0.31 outside, drops 0.29.
  std::vector<int32_t> m2 = {1, 1, 0, 0};
  const std::vector<float> F2 = {1.0f, 0.34f, 0.31f, 0.29f};
  fill_from_backprojection(m2.data(), F2.data(), 4);
  EXPECT_EQ(m2, (std::vector<int32_t>{1, 1, 1, 0}));
}

}  // namespace
