/*
 * Tests the taper window by itself first, then its use on whole volumes. The window tests hold
 * brenvik_window to a printed table, to a closed formula and to its limits of strength and size.
 * The Perform tests take their reference from tapered, which gets its weights from the same window
 * code, so they check how the three axis weights are combined and applied, and rely on the window
 * tests for the weights themselves.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "BrenvikObj.h"

namespace {

std::vector<float> window(std::size_t n, double s, int32_t S) {
  std::vector<float> w(n);
  brenvik_window(w, s, S);
  return w;
}

// Worked windows, to four decimals.
struct TableCase {
  std::size_t n;
  double s;
  int32_t S;
  std::vector<double> want;
};

class BrenvikWindowTable : public ::testing::TestWithParam<TableCase> {};

TEST_P(BrenvikWindowTable, FourDecimals) {
  const TableCase c = GetParam();
  const std::vector<float> w = window(c.n, c.s, c.S);
  ASSERT_EQ(w.size(), c.want.size());
  // The tolerance is half a unit of the fourth decimal, the rounding error of the printed values.
  for (std::size_t i = 0; i < w.size(); ++i) EXPECT_NEAR(w[i], c.want[i], 5e-5) << i;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BrenvikWindowTable,
    ::testing::Values(TableCase{8, 0.5, 8, {0.5, 0.6879, 0.8508, 0.9611, 1, 0.9611, 0.8508, 0.6879}},
                      TableCase{8, 0.5, 4, {0, 0, 0.5, 0.8508, 1, 0.8508, 0, 0}},
                      TableCase{7, 0.5, 7, {0.6086, 0.8086, 0.9494, 1, 0.9494, 0.8086, 0.6086}},
                      TableCase{5, 0.0, 3, {0, 1, 1, 1, 0}}, TableCase{4, 0.3, 0, {0, 0, 0, 0}},
                      TableCase{1, 0.5, 1, {1}}));

// Closed form: 0.54 + 0.46 cos(2 phi c / S) with cos(phi) = (1 - s - 0.54) / 0.46,
// for c = i - floor(N/2) in [-floor(S/2), ceil(S/2) - 1], else 0.
TEST(BrenvikWindow, ClosedForm) {
  for (std::size_t n : {1u, 2u, 7u, 8u, 33u, 64u}) {
    for (int32_t S : {1, 2, 5, 6, 7, 8, 33, 64, 100}) {
      for (double s : {0.0, 0.1, 0.5, 0.77, 0.915}) {
        // phi makes the first covered sample of an even S weigh 1 - s: with S = 8 and c = -4 the
        // angle 2 phi c / S is -phi, and 0.54 + 0.46 cos(phi) = 1 - s.
        const double phi = std::acos((1.0 - s - 0.54) / 0.46);
        const std::vector<float> w = window(n, s, S);
        // Signed, since c is negative left of the centre and an unsigned difference would wrap.
        const long centre = static_cast<long>(n / 2);
        for (std::size_t i = 0; i < n; ++i) {
          const long c = static_cast<long>(i) - centre;
          // S = 7 covers c = -3 to 3, but S = 8 covers -4 to 3, with the extra sample on the left.
          const bool inside = c >= -(S / 2) && c <= (S + 1) / 2 - 1;
          const double want = inside ? 0.54 + 0.46 * std::cos(2.0 * phi * c / S) : 0.0;
          ASSERT_NEAR(w[i], want, 2e-6) << n << " " << S << " " << s << " " << i;
        }
      }
    }
  }
}

TEST(BrenvikWindow, StrengthIsClamped) {
  EXPECT_EQ(window(9, 2.0, 9), window(9, 0.915, 9));
  // Strength 2 acts as 0.915, so the first weight is 1 - 0.915 = 0.085.
  EXPECT_NEAR(window(8, 2.0, 8)[0], 0.085, 1e-6);
  EXPECT_EQ(window(9, -1.0, 9), window(9, 0.0, 9));
  // At strength 0 the closed form has cos(phi) = 1, so phi is 0 and the window is flat.
  EXPECT_EQ(window(9, 0.0, 9), std::vector<float>(9, 1.0f));
}

// A negative size taken as unsigned covers every index with an almost flat window.
TEST(BrenvikWindow, NegativeSampledSizeIsHuge) {
  for (float x : window(16, 0.5, -1)) EXPECT_NEAR(x, 1.0f, 1e-6);
}

// Brute-force reference: each sample times wx[x] wy[y] wz[z] (zeros untouched).
std::vector<float> tapered(const std::vector<float>& in, const std::vector<uint32_t>& d, const std::vector<float>& s,
                           const std::vector<int32_t>& S) {
  const std::size_t nx = d[0], ny = d[1], nz = d.size() > 2 ? d[2] : 1;
  const std::vector<float> wx = window(nx, s[0], S[0]), wy = window(ny, s[1], S[1]), wz = window(nz, s[2], S[2]);
  std::vector<float> out = in;
  for (std::size_t i = 0; i < in.size(); ++i) {
    // The remainder by nz starts z again at 0 for each further volume, so dimensions past the
    // third reuse the same weights.
    const std::size_t x = i % nx, y = (i / nx) % ny, z = (i / (nx * ny)) % nz;
    // The grouping z (y x) matters: the tests compare floats exactly, and another grouping could
    // round differently.
    if (in[i] != 0.0f) out[i] = in[i] * (wz[z] * (wy[y] * wx[x]));
  }
  return out;
}

TEST(BrenvikPerform, SeparableWeightsRealAndInterleaved) {
  const std::vector<uint32_t> d{9, 6, 5, 2, 2};
  const std::vector<float> s{0.3f, 0.6f, 0.9f};
  // On x, 9 long with S = 7, indices 0 and 8 get weight 0; on z, 5 long with S = 4, index 4 does.
  const std::vector<int32_t> S{7, 6, 4};
  std::mt19937 rng(3);
  std::uniform_real_distribution<float> u(-1, 1);
  std::vector<float> re(9 * 6 * 5 * 4), im(re.size());
  for (float& x : re) x = u(rng);
  for (float& x : im) x = u(rng);
  re[5] = 0.0f;
  const std::vector<float> want_re = tapered(re, d, s, S);

  std::vector<float> got = re;
  BrenvikObj(d, s, S).Perform(Strided<float>{got.data()}, Strided<float>{});
  EXPECT_EQ(got, want_re);

  // Interleaved complex: both parts take the weight of the sample; a sample
  // that is 0 in both parts stays 0, one zero part alone is still weighted.
  im[5] = 0.0f;
  im[6] = 0.0f;
  std::vector<float> inter(2 * re.size());
  for (std::size_t i = 0; i < re.size(); ++i) {
    inter[2 * i] = re[i];
    inter[2 * i + 1] = im[i];
  }
  BrenvikObj(d, s, S).Perform(real_part(inter.data()), imag_part(inter.data()));
  const std::vector<float> want_im = tapered(im, d, s, S);
  for (std::size_t i = 0; i < re.size(); ++i) {
    ASSERT_EQ(inter[2 * i], want_re[i]) << i;
    ASSERT_EQ(inter[2 * i + 1], want_im[i]) << i;
  }
}

TEST(BrenvikPerform, TwoDimensionalAndEmptyVolumes) {
  std::vector<float> x(8 * 8, 1.0f);
  // The third axis has length 1 and S = 1, which gives weight 1, so only the x and y weights
  // remain.
  BrenvikObj(std::vector<uint32_t>{8, 8}, std::vector<float>{0.5f, 0.5f, 0.5f}, std::vector<int32_t>{8, 8, 1})
      .Perform(Strided<float>{x.data()}, Strided<float>{});
  const std::vector<float> w = window(8, 0.5, 8);
  for (std::size_t i = 0; i < 64; ++i) ASSERT_EQ(x[i], w[i / 8] * w[i % 8]);

  std::vector<float> y(8, 2.0f);
  // The last dimension is 0, so there is no volume to weight. Sampled sizes of 0 give all-zero
  // windows, so a touched value would turn from 2 to 0.
  BrenvikObj(std::vector<uint32_t>{2, 2, 2, 0}, std::vector<float>{0.5f, 0.5f, 0.5f}, std::vector<int32_t>{0, 0, 0})
      .Perform(Strided<float>{y.data()}, Strided<float>{});
  EXPECT_EQ(y, std::vector<float>(8, 2.0f));
}

}  // namespace
