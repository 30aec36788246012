/*
 * Pins down the edge behaviour of BasicMath::prod and BasicMath::round: empty and partial
 * products, halves, and values the target integer cannot hold.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "BasicMath.h"

using U32 = std::vector<uint32_t>;

TEST(BasicMathProd, WholeVector) {
  EXPECT_EQ((BasicMath::prod<uint32_t, uint32_t>(U32{})), 1u);
  EXPECT_EQ((BasicMath::prod<uint32_t, uint32_t>(U32{3, 0, 5})), 0u);
  // 2^16 * 2^16 * 2^2 = 2^34 exceeds 32 bits, so the product must be accumulated in the result
  // type, not the element type.
  EXPECT_EQ((BasicMath::prod<uint32_t, int64_t>(U32{65536, 65536, 4})), int64_t{1} << 34);
}

TEST(BasicMathProd, FromStart) {
  // A start equal to the length leaves no factors and gives 1; a negative start is also expected
  // to give 1.
  EXPECT_EQ((BasicMath::prod<uint32_t, int32_t>(U32{4, 5, 6}, 3)), 1);
  EXPECT_EQ((BasicMath::prod<uint32_t, int32_t>(U32{4, 5, 6, 2, 7}, 3)), 14);
  EXPECT_EQ((BasicMath::prod<uint32_t, int32_t>(U32{4, 5, 6, 2, 7}, -1)), 1);
}

TEST(BasicMathProd, Range) {
  EXPECT_EQ((BasicMath::prod<uint32_t, int64_t>(U32{4, 5}, 0, 2)), 20);
  // The end index is inclusive: entries 0 to 2 give 4 * 5 * 6 = 120. An end before the start gives
  // the empty product, 1.
  EXPECT_EQ((BasicMath::prod<uint32_t, int64_t>(U32{4, 5, 6, 7}, 0, 2)), 120);
  EXPECT_EQ((BasicMath::prod<uint32_t, uint32_t>(U32{4, 5, 6, 7}, 0, -1)), 1u);
  EXPECT_EQ((BasicMath::prod<uint32_t, uint32_t>(U32{4, 5, 6, 7}, 2, 3)), 42u);
}

struct RoundCase {
  double x;
  int64_t want;
};

class BasicMathRound : public ::testing::TestWithParam<RoundCase> {};

TEST_P(BasicMathRound, HalvesAwayFromZero) {
  const RoundCase c = GetParam();
  EXPECT_EQ((BasicMath::round<double, int32_t>(c.x)), c.want);
  EXPECT_EQ((BasicMath::round<double, int64_t>(c.x)), c.want);
  EXPECT_EQ((BasicMath::round<float, int32_t>(static_cast<float>(c.x))), c.want);
}

INSTANTIATE_TEST_SUITE_P(Cases, BasicMathRound,
                         ::testing::Values(RoundCase{0.5, 1}, RoundCase{-0.5, -1}, RoundCase{1.49, 1},
                                           RoundCase{-1.5, -2}, RoundCase{3.0, 3}, RoundCase{-0.0, 0},
                                           RoundCase{2.5, 3}, RoundCase{-2.5, -3}, RoundCase{2.4999, 2},
                                           RoundCase{-2.4999, -2}));

TEST(BasicMathRound, LargestSingleBelowHalfGivesZero) {
  // Adding 0.5 to this value in single precision rounds up to 1, so rounding by floor(x + 0.5)
  // would fail here.
  const float below_half = std::nextafter(0.5f, 0.0f);
  EXPECT_EQ((BasicMath::round<float, int32_t>(below_half)), 0);
  EXPECT_EQ((BasicMath::round<float, int32_t>(-below_half)), 0);
}

TEST(BasicMathRound, NonFiniteAndOutOfRange) {
  // NaN becomes 0, and values beyond the range saturate at the nearest limit.
  EXPECT_EQ((BasicMath::round<double, int32_t>(std::nan(""))), 0);
  EXPECT_EQ((BasicMath::round<double, int32_t>(1e12)), std::numeric_limits<int32_t>::max());
  EXPECT_EQ((BasicMath::round<double, int32_t>(-1e12)), std::numeric_limits<int32_t>::min());
  EXPECT_EQ((BasicMath::round<double, int32_t>(INFINITY)), std::numeric_limits<int32_t>::max());
}
