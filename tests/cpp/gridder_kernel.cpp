#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "GridSize.h"
#include "KaiserBessel.h"

namespace {

// Published bounds of the two approximations: absolute error of I0 below 1.6e-7
// for |x| < 3.75, error of sqrt(x) exp(-x) I0(x) below 1.9e-7 from 3.75 on.
constexpr double kSmallBound = 1.6e-7;
constexpr double kLargeBound = 1.9e-7;
// Slack for the rounding of the reference and of the polynomial in double.
constexpr double kSlack = 1e-12;

TEST(Bessi0, WithinPublishedAccuracyOfLibraryBessel) {
  for (double x = 0; x <= 60; x += 0.0625) {
    const double ref = std::cyl_bessel_i(0.0, x);
    const double got = bessi0(x);
    if (x < 3.75) {
      EXPECT_NEAR(got, ref, kSmallBound + kSlack) << x;
    } else {
      EXPECT_NEAR(std::sqrt(x) * std::exp(-x) * got, std::sqrt(x) * std::exp(-x) * ref, kLargeBound + kSlack) << x;
    }
    EXPECT_EQ(bessi0(-x), got) << x;
  }
}

TEST(Bessi0, Specials) {
  EXPECT_EQ(bessi0(0), 1.0);
  EXPECT_TRUE(std::isnan(bessi0(std::nan(""))));
  // Both sides of the split agree within the sum of the two error bounds at 3.75.
  EXPECT_NEAR(bessi0(std::nextafter(3.75, 0.0)), bessi0(3.75),
              kSmallBound + kLargeBound * std::exp(3.75) / std::sqrt(3.75));
}

struct ShapeCase {
  float os, width;
  double a;  // the radicand worked out by hand; beta = pi * sqrt(a)
};

class ShapeParameter : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(ShapeParameter, PiTimesRootOfRadicand) {
  const ShapeCase c = GetParam();
  EXPECT_EQ(kb_shape_parameter(c.os, c.width), static_cast<float>(M_PI * std::sqrt(c.a)));
}

INSTANTIATE_TEST_SUITE_P(Cases, ShapeParameter,
                         ::testing::Values(ShapeCase{1.0f, 2.0f, 0.25 * 16 - 0.8},      // worked example, 3.2
                                           ShapeCase{0.5f, 2.0f, 16 * 0.25 - 0.8},      // a = -0.8: fallback, also 3.2
                                           ShapeCase{2.0f, 4.0f, 2.25 * 64 / 4 - 0.8},  // 35.2
                                           ShapeCase{1.5f, 3.0f, 1.0 * 36 / 2.25 - 0.8},  // 15.2
                                           ShapeCase{1.0f, 1.0f, 0.25 * 4 - 0.8}));       // a = 0.2 > 0

TEST(ShapeParameterEdge, NoRealShapeIsNaN) {
  // a = 2.25 * 1 / 4 - 0.8 < 0 and the fallback 1 * 0.25 - 0.8 < 0.
  EXPECT_TRUE(std::isnan(kb_shape_parameter(2.0f, 0.5f)));
}

TEST(Calckbkernel, EntriesAreBesselOfTheProfile) {
  const float beta = static_cast<float>(M_PI * std::sqrt(3.2));
  const std::vector<double> kb = calckbkernel(2.0f, beta, kKernelTableSize);
  ASSERT_EQ(kb.size(), 101u);
  EXPECT_EQ(kb[100], 1.0);
  EXPECT_EQ(kb[0], bessi0(beta));
  for (int j = 0; j <= 100; ++j) {
    const double r = j / 100.0;
    EXPECT_NEAR(kb[j], std::cyl_bessel_i(0.0, beta * std::sqrt(1 - r * r)), 1e-6 * kb[j]) << j;
    if (j > 0) {
      EXPECT_LT(kb[j], kb[j - 1]) << j;
    }
  }
  const std::vector<double> two = calckbkernel(3.0f, 5.0f, 2);
  EXPECT_EQ(two[0], bessi0(5.0));
  EXPECT_EQ(two[1], 1.0);
}

TEST(Normalisation, WorkedExampleAndClipping) {
  const float beta = static_cast<float>(M_PI * std::sqrt(3.2));
  const double i0 = bessi0(beta);
  // W = 2, os = 1: the points -1, 0, 1 are in reach, weights 1, I0(beta), 1.
  EXPECT_DOUBLE_EQ(kb_axis_sum(4, 2, 1.0f, 2.0f, beta), i0 + 2);
  // Clipped: an axis of size 1 holds only coordinate 0, of size 2 coordinates -1 and 0.
  EXPECT_DOUBLE_EQ(kb_axis_sum(1, 0, 1.0f, 2.0f, beta), i0);
  EXPECT_DOUBLE_EQ(kb_axis_sum(2, 1, 1.0f, 2.0f, beta), i0 + 1);
  EXPECT_EQ(kb_axis_sum(0, 0, 1.0f, 2.0f, beta), 0.0);
  const uint32_t size[3] = {4, 4, 1};
  const int64_t half[3] = {2, 2, 0};
  EXPECT_DOUBLE_EQ(kb_normalisation(size, half, 1.0f, 2.0f, beta), 1 / (i0 * (i0 + 2) * (i0 + 2)));
  // W = 3, os = 1.5: reach floor(2.25) = 2, points g / os = 0, +-2/3, +-4/3 of half width 1.5.
  const float b2 = kb_shape_parameter(1.5f, 3.0f);
  double want = 0;
  for (int g = -2; g <= 2; ++g) want += std::cyl_bessel_i(0.0, b2 * std::sqrt(1 - std::pow(g / 1.5 / 1.5, 2)));
  EXPECT_NEAR(kb_axis_sum(64, 32, 1.5f, 3.0f, b2), want, 1e-6 * want);
}

struct SizeCase {
  float in[3];
  float os;
  uint32_t want[3];
};

class GridSizes : public ::testing::TestWithParam<SizeCase> {};

TEST_P(GridSizes, TruncatedAndScaled) {
  const SizeCase c = GetParam();
  GridSize g;
  ASSERT_TRUE(make_grid_size(c.in, c.os, g));
  for (int a = 0; a < 3; ++a) {
    EXPECT_EQ(g.size[a], c.want[a]) << a;
    EXPECT_EQ(g.half[a], c.want[a] / 2) << a;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GridSizes,
    ::testing::Values(SizeCase{{64, 64, 1}, 2.0f, {128, 128, 1}}, SizeCase{{63, 63, 63}, 1.5f, {94, 94, 94}},
                      SizeCase{{64.9f, 64, 1}, 1.0f, {64, 64, 1}}, SizeCase{{1.9f, 0.5f, 5}, 3.0f, {1, 0, 15}},
                      SizeCase{{5, 4, 2}, 0.5f, {2, 2, 1}}, SizeCase{{2.5f, 7, 3}, 1.25f, {2, 8, 3}}));

TEST(GridSizesEdge, TooLargeRefused) {
  GridSize g;
  const float ok[3] = {32768, 16384, 1};  // 2^31 elements after os = 2
  const float big[3] = {32768, 16385, 1};
  const float axis[3] = {3e9f, 0, 0};
  const float huge[3] = {1e38f, 1, 1};
  EXPECT_FALSE(make_grid_size(big, 2.0f, g));
  EXPECT_TRUE(make_grid_size(ok, 2.0f, g));
  EXPECT_FALSE(make_grid_size(axis, 1.0f, g));
  EXPECT_FALSE(make_grid_size(huge, 1.0f, g));
  EXPECT_FALSE(make_grid_size(ok, 3e38f, g));
}

}  // namespace
