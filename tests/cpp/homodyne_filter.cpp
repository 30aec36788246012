/*
 * Tests the weighting of partially sampled axes, from one axis to whole volumes. calculate_filter
 * turns a sampled range into a weight for each position and a pair of indices;
 * homodyne_axis_filter adds the handling of absent and symmetric ranges; weight_volumes multiplies
 * the data by a root of the product of the axis weights, and crop_volumes copies out a box. The
 * per-axis tests preset their outputs to marker values, so they can tell untouched memory from
 * written results.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "HomodyneFilter.h"
#include "Strided.h"
#include "ThreadCount.h"

namespace {

// Everything one calculate_filter call returns or writes: its verdict, the weights, and the first
// and last index of the symmetric band around the centre.
struct Axis {
  FilterStatus status;
  std::vector<float> w;
  std::array<int32_t, 2> pair;
};

// Runs calculate_filter on weights preset to a sentinel, to see what it writes.
Axis filter(int32_t n, double first, double second) {
  constexpr float kSentinel = -7.0f;
  // Neither marker can be a real result: weights run from 0 to 2 and indices are not negative.
  Axis a{FilterStatus::rejected, std::vector<float>(n, kSentinel), {-5, -5}};
  const double range[2] = {first, second};
  a.status = calculate_filter(n, range, a.w.data(), a.pair.data());
  return a;
}

// Weight at position k of an axis with range start kmin < 0, in double.
double expected_weight(int k, int kmin) {
  // The weight leaves 1 at the centre by the square of the relative distance. With kmin = -20,
  // position -10 gives 1 - 0.25 = 0.75 and position 10 gives 1.25. kmin must not be 0 because of
  // this division.
  const double r = static_cast<double>(k) / kmin;
  if (k <= kmin) return 0.0;
  if (k >= -kmin) return 2.0;
  return k < 0 ? 1.0 - r * r : 1.0 + r * r;
}

TEST(HomodyneFilter, WorkedExampleN256) {
  // Fractions are cut off toward zero: -20.9 has to act as -20, since rounding down to -21 would
  // move the first index from 108 to 107.
  for (const auto& range : std::vector<std::array<double, 2>>{{-20, 127}, {-20.9, 127.9}}) {
    const Axis a = filter(256, range[0], range[1]);
    ASSERT_EQ(a.status, FilterStatus::accepted);
    // Position k is stored at index k + 128, so -20 and 20 become 108 and 148.
    EXPECT_EQ(a.pair[0], 108);
    EXPECT_EQ(a.pair[1], 148);
    EXPECT_EQ(a.pair[1] - a.pair[0] + 1, 41);
    for (int i = 0; i < 256; ++i) {
      const int k = i - 128;
      EXPECT_NEAR(a.w[i], expected_weight(k, -20), 3e-7) << "i = " << i;
    }
    for (int i = 0; i <= 108; ++i) EXPECT_EQ(a.w[i], 0.0f);
    EXPECT_EQ(a.w[128], 1.0f);
    for (int i = 148; i < 256; ++i) EXPECT_EQ(a.w[i], 2.0f);
    // Mirrored positions add up to 2 because 1 - r² and 1 + r² share the same r.
    for (int k = 1; k < 20; ++k) EXPECT_NEAR(a.w[128 + k] + a.w[128 - k], 2.0f, 4e-7) << k;
  }
}

TEST(HomodyneFilter, OddLengthCentre) {
  // n = 255: k = -127 ... 127, k = 0 at index 127.
  const Axis a = filter(255, -30, 120);
  ASSERT_EQ(a.status, FilterStatus::accepted);
  EXPECT_EQ(a.pair[0], 97);
  EXPECT_EQ(a.pair[1], 157);
  EXPECT_EQ(a.w[127], 1.0f);
}

TEST(HomodyneFilter, RejectedRangesWriteNothing) {
  struct Case {
    int32_t n;
    double first, second;
  };
  // In the first ratio, -5 to 100 holds 106 positions, and 201 is the number of positions from
  // -100 to 100.
  for (const Case& c : {Case{256, -5, 100},    // 106/201 below 0.55
                        Case{128, -64, 60},    // 125/121 above 1
                        Case{256, -128, 127},  // fully sampled: 1
                        Case{256, 0, 5},       // 6/11 below 0.55
                        Case{256, 20, 127},    // measured on one side only
                        Case{256, -100, -20}}) {
    const Axis a = filter(c.n, c.first, c.second);
    EXPECT_EQ(a.status, FilterStatus::rejected) << c.n << " [" << c.first << ", " << c.second << "]";
    EXPECT_EQ(a.pair[0], -5);
    for (float w : a.w) ASSERT_EQ(w, -7.0f);
  }
}

TEST(HomodyneFilter, ZeroStartPutsAllMarksOnTheCentre) {
  for (int32_t n : {3, 4, 16, 17}) {
    // The end stays at 4 or less because of the lower limit of 0.55: 0 to 4 gives 5/9, about
    // 0.556, while 0 to 5 gives 6/11 and is rejected. The end may lie beyond the axis, as 4 does
    // for n = 3.
    for (double k : {2.0, 3.0, 4.0}) {
      const Axis a = filter(n, 0, k);
      ASSERT_EQ(a.status, FilterStatus::accepted) << n << " " << k;
      const int32_t c = n / 2;
      EXPECT_EQ(a.pair[0], c);
      EXPECT_EQ(a.pair[1], c);
      // With both marks on the centre there is no ramp, and the centre itself gets 2, not the 1 it
      // has when the range starts below 0.
      for (int i = 0; i < n; ++i) EXPECT_EQ(a.w[i], i < c ? 0.0f : 2.0f) << n << " " << i;
    }
  }
}

TEST(HomodyneFilter, MarksOffTheAxisAreReported) {
  struct Case {
    int32_t n;
    double first, second;
  };
  // A range can pass the ratio test and still have marks that do not fit: for n = 256 the lowest
  // position is -128, so a start of -200 has no index.
  for (const Case& c : {Case{256, -200, 300},                         // kmin below the first position
                        Case{2, 0, 2}, Case{1, 0, 3}, Case{0, 0, 3},  // no k = 0 below the last
                        Case{40, -20, 127},                           // -kmin = 20 is the unsearched last position
                        Case{1, -20, 127}}) {
    const Axis a = filter(c.n, c.first, c.second);
    EXPECT_EQ(a.status, FilterStatus::outside) << c.n << " [" << c.first << ", " << c.second << "]";
    EXPECT_EQ(a.pair[0], -5);
    for (float w : a.w) ASSERT_EQ(w, -7.0f);
  }
}

TEST(HomodyneFilter, HugeAndInfiniteRangesAreSafe) {
  // These values include ends beyond the 32-bit range, such as -3e9, and NaN, for which a plain
  // cast from double to int is undefined in C++.
  for (const auto& r :
       std::vector<std::array<double, 2>>{{-1e300, 1e300}, {-INFINITY, 5}, {5, INFINITY}, {-3e9, 2e9}, {NAN, 40}}) {
    const Axis a = filter(64, r[0], r[1]);
    // Rejected and outside are both fine here; the test asks only that no weights are accepted.
    EXPECT_NE(a.status, FilterStatus::accepted) << r[0] << " " << r[1];
  }
}

TEST(HomodyneFilter, AxisFilterSymmetricOrAbsentKeepsWholeAxis) {
  struct Case {
    bool present;
    double first, second;
    FilterStatus want;
  };
  // Ends that differ by one in size, as in -64 to 65 or 0 to 1, keep the whole axis just as equal
  // ends do.
  for (const Case& c : {Case{false, 0, 0, FilterStatus::rejected}, Case{true, -64, 64, FilterStatus::rejected},
                        Case{true, -64, 65, FilterStatus::rejected}, Case{true, 0, 1, FilterStatus::rejected},
                        Case{true, NAN, 3, FilterStatus::rejected}, Case{true, -5, 100, FilterStatus::rejected},
                        Case{true, -20, 127, FilterStatus::accepted}}) {
    std::vector<float> w(256, 1.0f);
    int32_t pair[2] = {-5, -5};
    const double range[2] = {c.first, c.second};
    EXPECT_EQ(homodyne_axis_filter(256, c.present ? range : nullptr, w.data(), pair), c.want);
    if (c.want == FilterStatus::rejected) {
      // Unlike calculate_filter, which leaves the pair alone on rejection, this function then
      // names the full axis, 0 to n - 1, so the caller can crop by the pair in either case.
      EXPECT_EQ(pair[0], 0);
      EXPECT_EQ(pair[1], 255);
      for (float x : w) ASSERT_EQ(x, 1.0f);
    }
  }
}

TEST(HomodyneFilter, CropCopiesTheBoxOfEveryVolume) {
  const std::array<int64_t, 3> n = {5, 4, 3};
  const int64_t volumes = 2;
  std::vector<float> data(2 * 60 * volumes);
  // Each float holds its own index, so a copied value names the place it was read from.
  for (std::size_t e = 0; e < data.size(); ++e) data[e] = static_cast<float>(e);
  const std::array<int64_t, 3> first = {1, 2, 0}, osize = {3, 2, 3};
  std::vector<float> out(2 * 18 * volumes, 0.0f);
  crop_volumes(real_part(data.data()), imag_part(data.data()), n, volumes, first, osize, real_part(out.data()),
               imag_part(out.data()));
  for (int64_t v = 0; v < volumes; ++v)
    for (int64_t k = 0; k < 3; ++k)
      for (int64_t j = 0; j < 2; ++j)
        for (int64_t i = 0; i < 3; ++i) {
          // The box starts at (1, 2, 0) in volumes of 5 x 4 x 3 = 60 elements. Its first element
          // is therefore 1 + 5 * 2 = 11, and its real part is the float at 22; in the second
          // volume it is element 71.
          const int64_t src = v * 60 + (i + 1) + 5 * ((j + 2) + 4 * k);
          const int64_t dst = v * 18 + i + 3 * (j + 2 * k);
          EXPECT_EQ(out[2 * dst], data[2 * src]);
          EXPECT_EQ(out[2 * dst + 1], data[2 * src + 1]);
        }
}

// Weighting of a 3-axis volume with `count` accepted axes against the
// product's root computed in double.
void check_root(int32_t count) {
  const std::array<int64_t, 3> n = {16, 12, 8};
  const double rx[2] = {-5, 7}, ry[2] = {-3, 5}, rz[2] = {-2, 3};
  // Axes that are not filtered keep weight 1, which leaves the product unchanged.
  std::vector<float> wx(16, 1.0f), wy(12, 1.0f), wz(8, 1.0f);
  int32_t pair[2];
  ASSERT_EQ(calculate_filter(16, rx, wx.data(), pair), FilterStatus::accepted);
  if (count >= 2) {
    ASSERT_EQ(calculate_filter(12, ry, wy.data(), pair), FilterStatus::accepted);
  }
  if (count >= 3) {
    ASSERT_EQ(calculate_filter(8, rz, wz.data(), pair), FilterStatus::accepted);
  }
  const int64_t volumes = 3;
  std::vector<float> data(2 * 16 * 12 * 8 * volumes);
  std::mt19937 gen(7);
  std::uniform_real_distribution<float> u(-3.0f, 3.0f);
  for (float& x : data) x = u(gen);
  // weight_volumes works in place, so the input has to be kept for the comparison.
  const std::vector<float> before = data;
  weight_volumes(real_part(data.data()), imag_part(data.data()), n, volumes, wx, wy, wz, count);
  for (int64_t v = 0; v < volumes; ++v)
    for (int64_t k = 0; k < 8; ++k)
      for (int64_t j = 0; j < 12; ++j)
        for (int64_t i = 0; i < 16; ++i) {
          const double w = static_cast<double>(wx[i]) * wy[j] * wz[k];
          // The root matches the number of accepted axes, which keeps the combined weight between
          // 0 and 2: three weights of 2 multiply to 8, and the cube root is 2 again.
          const double f = count == 1 ? w : count == 2 ? std::sqrt(w) : std::cbrt(w);
          const int64_t e = v * 1536 + i + 16 * (j + 12 * k);
          for (int part = 0; part < 2; ++part) {
            const double want = before[2 * e + part] * f;
            // The tolerance grows with the expected value, for a few float roundings; the tiny
            // constant keeps it above zero where the weight is 0.
            EXPECT_NEAR(data[2 * e + part], want, 4e-7 * std::fabs(want) + 1e-30) << count << " " << e;
          }
        }
}

TEST(HomodyneFilter, WeightIsTheRootOfTheAxisProduct) {
  // A fatal assertion inside check_root returns from that function only, so the remaining counts
  // are still tried.
  for (int32_t count : {1, 2, 3}) check_root(count);
}

TEST(HomodyneFilter, NoAcceptedAxisLeavesTheDataBitExact) {
  const std::array<int64_t, 3> n = {4, 3, 2};
  // These values reveal needless arithmetic: a denormal like 1e-40 may be flushed to zero by a
  // multiplication, even one by 1.
  std::vector<float> data = {NAN, -0.0f, INFINITY, 1e-40f, 3.5f, -2.0f};
  data.resize(24, 1.25f);
  const std::vector<float> before = data;
  const std::vector<float> wx(4, 1.0f), wy(3, 1.0f), wz(2, 1.0f);
  weight_volumes(Strided<float>{data.data()}, Strided<float>{}, n, 1, wx, wy, wz, 0);
  // Bytes are compared because NaN is not equal to itself and -0 equals 0 under ==.
  EXPECT_EQ(std::memcmp(data.data(), before.data(), data.size() * sizeof(float)), 0);
}

TEST(HomodyneFilter, SquareRootShortcutMatchesPow) {
  std::mt19937 gen(11);
  std::uniform_real_distribution<float> u(0.0f, 4.0f);
  const HomodyneSquareRoot root;
  for (int s = 0; s < 2000000; ++s) {
    // The first thousand values step evenly from 0 to 3.996 and so include 0 itself; the rest are
    // random. The range up to 4 is that of a product of two axis weights of at most 2.
    const float w = s < 1000 ? static_cast<float>(s) * 0.004f : u(gen);
    ASSERT_EQ(root(w), static_cast<float>(std::pow(static_cast<double>(w), 0.5))) << w;
  }
}

TEST(HomodyneFilter, WeightingDoesNotDependOnThreadCount) {
  const std::array<int64_t, 3> n = {32, 24, 8};
  const double rx[2] = {-8, 15}, ry[2] = {-4, 11}, rz[2] = {-2, 3};
  std::vector<float> wx(32, 1.0f), wy(24, 1.0f), wz(8, 1.0f);
  int32_t pair[2];
  ASSERT_EQ(calculate_filter(32, rx, wx.data(), pair), FilterStatus::accepted);
  ASSERT_EQ(calculate_filter(24, ry, wy.data(), pair), FilterStatus::accepted);
  ASSERT_EQ(calculate_filter(8, rz, wz.data(), pair), FilterStatus::accepted);
  // 13 volumes do not divide evenly among four threads, so the shares of work differ.
  const int64_t volumes = 13;
  std::vector<float> data(2 * 32 * 24 * 8 * volumes);
  std::mt19937 gen(3);
  std::normal_distribution<float> g;
  for (float& x : data) x = g(gen);
  // Both runs start from their own copy of the same data, because the weighting overwrites its
  // input.
  std::vector<float> one = data, many = data;
  {
    const ThreadCount scope(1);
    weight_volumes(real_part(one.data()), imag_part(one.data()), n, volumes, wx, wy, wz, 3);
  }
  {
    const ThreadCount scope(ThreadCount::many());
    weight_volumes(real_part(many.data()), imag_part(many.data()), n, volumes, wx, wy, wz, 3);
  }
  EXPECT_EQ(std::memcmp(one.data(), many.data(), one.size() * sizeof(float)), 0);
}

}  // namespace
