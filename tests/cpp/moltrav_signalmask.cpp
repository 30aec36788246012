/*
 * Exercises the steps from pixel values to a signal mask: choosing a cutoff from a bin-count rule,
 * thresholding an image with it, and growing the mask by one pixel. Hand-worked value lists fix
 * the expected cutoffs, and a brute-force version of the rule checks the bin count on random data.
 * kSearchOwnCutoff links the first two steps: the search returns it for all-zero data, and
 * mask_image takes it as the request to search for a cutoff itself. Masks are column-major and
 * hold 0 or 1.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "SignalMask.h"

namespace {

// Expands (count, value) pairs in the order given, which lets later checks tell the groups apart
// by index.
std::vector<float> repeat(std::initializer_list<std::pair<int, float>> runs) {
  std::vector<float> v;
  for (const auto& r : runs) v.insert(v.end(), r.first, r.second);
  return v;
}

// The empty second view marks the data as real, so the values themselves are compared and not
// magnitudes.
float cutoff_of(const std::vector<float>& v, int32_t factor) {
  moltrav_pars pars = default_moltrav_pars();
  pars[cutoff_factor] = factor;
  return get_mask_cutoff(Strided<const float>{v.data()}, Strided<const float>{}, v.size(), pars);
}

struct CutoffCase {
  std::vector<float> values;
  int32_t factor;
  float want;
};

class GlobalCutoff : public ::testing::TestWithParam<CutoffCase> {};

// Expected cutoffs worked out by hand from the bin-ratio rule.
TEST_P(GlobalCutoff, WorkedExamples) {
  const CutoffCase& c = GetParam();
  EXPECT_FLOAT_EQ(cutoff_of(c.values, c.factor), c.want);
}

// The cutoff is the minimum plus factor times the bin width. For 1 and 11 with j = 5 the width is
// 2, giving 1 + 2 = 3 and, with factor 3, 1 + 6 = 7. A constant list of 2 has no width and gives
// 1, below all of its values.
INSTANTIATE_TEST_SUITE_P(Cases, GlobalCutoff,
                         ::testing::Values(CutoffCase{repeat({{90, 1.0f}, {10, 11.0f}}), 1, 3.0f},  // j = 5
                                           CutoffCase{repeat({{90, 1.0f}, {10, 11.0f}}), 3, 7.0f},
                                           CutoffCase{repeat({{50, 0.0f}, {30, 0.5f}, {20, 4.0f}}), 1,
                                                      0.25f},                                        // j = 16
                                           CutoffCase{{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 1, 0.5f},  // j = 20
                                           CutoffCase{repeat({{5, 2.0f}}), 1, 1.0f}));               // range 0

TEST(GlobalCutoff, BinCountsOfWorkedExamples) {
  const std::vector<float> a = repeat({{50, 0.0f}, {30, 0.5f}, {20, 4.0f}});
  // With 5 bins the edge is 0.8, so 80 values are low and 20 are beyond the gap: ratio 1/1600.
  // With 16 bins the edges are 0.25 and 0.5, and 0.5 already counts as beyond: 1/(50 * 50) =
  // 1/2500, which is smaller.
  EXPECT_EQ(cutoff_bin_count(a.data(), a.size(), 0.0f, 4.0f), 16);
  std::vector<float> b;
  for (int k = 0; k <= 10; ++k) b.push_back(static_cast<float>(k));
  // Twenty bins put the edges at 0.5 and 1, leaving only 0 below and ten values beyond: 1/10. The
  // best smaller count reaches 2/(2 * 8) = 1/8.
  EXPECT_EQ(cutoff_bin_count(b.data(), b.size(), 0.0f, 10.0f), 20);
}

TEST(GlobalCutoff, ComplexMagnitudesAndAllZero) {
  // Interleaved (3, 4) pairs have magnitude 5; with zeros: 0/5 split, j = 5.
  std::vector<float> p;
  for (int k = 0; k < 90; ++k) p.insert(p.end(), {0.0f, 0.0f});
  for (int k = 0; k < 10; ++k) p.insert(p.end(), {3.0f, 4.0f});
  EXPECT_FLOAT_EQ(
      get_mask_cutoff(real_part<const float>(p.data()), imag_part<const float>(p.data()), 100, default_moltrav_pars()),
      1.0f);
  const std::vector<float> zeros(7, 0.0f);
  EXPECT_EQ(cutoff_of(zeros, 1), kSearchOwnCutoff);
}

TEST(MaskImage, ThresholdIsStrict) {
  const std::vector<float> img = {0.0f, 0.25f, 0.5f, 4.0f, NAN, -1.0f};
  // The prefill of 7 shows that entries below the threshold are written as 0 and not skipped.
  std::vector<int32_t> mask(img.size(), 7);
  mask_image(img.data(), mask.data(), img.size(), 0.0f);
  EXPECT_EQ(mask, (std::vector<int32_t>{0, 1, 1, 1, 0, 0}));
  mask_image(img.data(), mask.data(), img.size(), 0.25f);
  EXPECT_EQ(mask, (std::vector<int32_t>{0, 0, 1, 1, 0, 0}));
}

TEST(MaskImage, OwnCutoffSearch) {
  // 50 zeros, 30 x 0.5, 20 x 4: own cutoff 0.25 keeps the 0.5 and 4 pixels;
  // a not-a-number pixel changes neither the extremes nor the result.
  std::vector<float> img = repeat({{50, 0.0f}, {30, 0.5f}, {20, 4.0f}});
  img.push_back(NAN);
  std::vector<int32_t> mask(img.size());
  mask_image(img.data(), mask.data(), img.size(), kSearchOwnCutoff);
  for (std::size_t k = 0; k < img.size(); ++k) EXPECT_EQ(mask[k], k >= 50 && k < 100 ? 1 : 0) << k;
  // An all-zero image: not-a-number cutoff, empty mask.
  const std::vector<float> zeros(16, 0.0f);
  std::vector<int32_t> m2(16, 1);
  mask_image(zeros.data(), m2.data(), 16, kSearchOwnCutoff);
  EXPECT_EQ(m2, std::vector<int32_t>(16, 0));
}

// want_count is the number of pixels newly set, so it is the block's area less the pixel that was
// already 1: 9 - 1 = 8 inside, 4 - 1 = 3 in a corner.
struct ShiftCase {
  std::size_t r, c;  // the single 1 of a 7 x 9 mask
  int32_t want_count;
  std::size_t r0, r1, c0, c1;  // the block of ones afterwards
};

class Shift : public ::testing::TestWithParam<ShiftCase> {};

TEST_P(Shift, SinglePixelGrowsToItsBlock) {
  const ShiftCase& s = GetParam();
  const std::size_t rows = 7, cols = 9;
  std::vector<int32_t> mask(rows * cols, 0);
  mask[s.r + s.c * rows] = 1;
  // Growth works in place yet must be a single step: pixels set during the call may not grow in
  // turn, or the block would exceed 3 x 3.
  EXPECT_EQ(shift(mask.data(), rows, cols), s.want_count);
  for (std::size_t c = 0; c < cols; ++c) {
    for (std::size_t r = 0; r < rows; ++r) {
      const int32_t want = r >= s.r0 && r <= s.r1 && c >= s.c0 && c <= s.c1;
      EXPECT_EQ(mask[r + c * rows], want) << r << "," << c;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, Shift,
                         ::testing::Values(ShiftCase{3, 4, 8, 2, 4, 3, 5},    // interior: 3 x 3
                                           ShiftCase{0, 0, 3, 0, 1, 0, 1},    // corner: 2 x 2
                                           ShiftCase{0, 5, 5, 0, 1, 4, 6},    // edge: 2 x 3
                                           ShiftCase{6, 8, 3, 5, 6, 7, 8}));  // far corner

TEST(Shift, FixedPointsAndDegenerateSizes) {
  for (int32_t v : {0, 1}) {
    std::vector<int32_t> mask(20, v);
    EXPECT_EQ(shift(mask.data(), 4, 5), 0);
    EXPECT_EQ(mask, std::vector<int32_t>(20, v));
  }
  // With one row there are only left and right neighbours, so two pixels are added.
  std::vector<int32_t> row = {0, 0, 1, 0, 0};  // a 1 x 5 image
  EXPECT_EQ(shift(row.data(), 1, 5), 2);
  EXPECT_EQ(row, (std::vector<int32_t>{0, 1, 1, 1, 0}));
  EXPECT_EQ(shift(nullptr, 0, 0), 0);
}

}  // namespace

namespace {

// Brute force: classify every value for every bin count, as the rule reads.
int brute_force_bin_count(const std::vector<float>& v, float min, float range) {
  // An empty low or rest group makes the ratio infinite, which is not below this start value. If
  // that happens for all bin counts, the result stays 0.
  float best = 2147483648.0f;
  int best_j = 0;
  for (int j = 5; j <= 100; ++j) {
    const float w = range / float(j), e1 = min + w, e2 = (w + w) + min;
    std::size_t low = 0, gap = 0, rest = 0;
    for (float m : v) {
      // Bins include their lower edge and exclude their upper one. A not-a-number fails both tests
      // and is counted in rest.
      if (min <= m && m < e1) {
        ++low;
      } else if (e1 <= m && m < e2) {
        ++gap;
      } else {
        ++rest;
      }
    }
    const float ratio = float(gap + 1) / float(low) / float(rest);
    // The strict comparison keeps the smallest bin count among equal ratios.
    if (ratio < best) {
      best = ratio;
      best_j = j;
    }
  }
  return best_j;
}

TEST(GlobalCutoff, BinCountMatchesBruteForce) {
  std::mt19937 gen(3);
  std::uniform_real_distribution<float> u(0.0f, 1.0f);
  for (int trial = 0; trial < 60; ++trial) {
    std::vector<float> v;
    const int n = 20 + trial * 37;
    for (int k = 0; k < n; ++k) {
      const float x = u(gen);
      // Background near 0, a signal level, values on bin edges and not-a-numbers.
      v.push_back(x < 0.6f ? 0.05f * u(gen) : x < 0.95f ? 2.0f + u(gen) : x < 0.98f ? float(k % 7) * 0.125f : NAN);
    }
    // Both comparisons are false for not-a-numbers, so those leave the extremes alone; starting
    // max at 0 suits the non-negative data.
    float min = 2147483648.0f, max = 0.0f;
    for (float m : v) {
      if (m > max) max = m;
      if (m < min) min = m;
    }
    EXPECT_EQ(cutoff_bin_count(v.data(), v.size(), min, max - min), brute_force_bin_count(v, min, max - min)) << trial;
  }
  // Degenerate ranges take the direct count.
  const std::vector<float> w = {1.0f, 2.0f, NAN};
  // An infinite range puts 1 and 2 in the low bin and the not-a-number in rest, so 5 bins win with
  // ratio 1/2. A negative or not-a-number range leaves the low bin empty and gives 0.
  for (float range : {-1.0f, INFINITY, NAN})
    EXPECT_EQ(cutoff_bin_count(w.data(), 3, 1.0f, range), brute_force_bin_count(w, 1.0f, range));
}

}  // namespace
