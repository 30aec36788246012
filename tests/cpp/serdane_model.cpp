/*
 * Checks a spherical-harmonic position correction from its parts up to the whole. The first tests
 * take the conversion to radius and angles, the Legendre functions and their table, the flattening
 * of the coefficient tables and the single terms. The Correction tests then send one point at a
 * time through MR_geometry_correction by way of correct(), using either a model that should return
 * its input or the built-in coefficients.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "CorrectionCoefficients.h"
#include "GeometryCorrection.h"

namespace {

using serdane::plgndr;

// phi is expected between 0 and 2 pi, so points with negative y get angles such as 3 pi / 2, not
// the negative ones atan2 returns.
struct PhiCase {
  float x, y, phi;
};

class Azimuth : public ::testing::TestWithParam<PhiCase> {};

TEST_P(Azimuth, QuadrantsAndAxes) {
  float out[3];
  serdane::getRadiusThetaPhi(GetParam().x, GetParam().y, 0.0f, out);
  EXPECT_NEAR(out[2], GetParam().phi, 1e-6);
  // With z = 0 theta must be pi / 2 even at the origin and for a NaN in x or y.
  EXPECT_FLOAT_EQ(out[1], 1.5707964f);
}

INSTANTIATE_TEST_SUITE_P(Cases, Azimuth,
                         ::testing::Values(PhiCase{1, 0, 0.0f}, PhiCase{0, 1, static_cast<float>(M_PI / 2)},
                                           PhiCase{-1, 0, static_cast<float>(M_PI)},
                                           PhiCase{0, -1, static_cast<float>(3 * M_PI / 2)},
                                           PhiCase{1, -1, static_cast<float>(7 * M_PI / 4)},
                                           PhiCase{-1, -1, static_cast<float>(5 * M_PI / 4)}, PhiCase{0, 0, 0.0f},
                                           PhiCase{NAN, 1, 0.0f}, PhiCase{1, NAN, 0.0f}));

TEST(PolarAngle, PolesAndNaN) {
  float out[3];
  EXPECT_FLOAT_EQ(serdane::getRadiusThetaPhi(0, 0, 5, out), 5.0f);
  EXPECT_FLOAT_EQ(out[1], 0.0f);
  serdane::getRadiusThetaPhi(0, 0, -5, out);
  EXPECT_NEAR(out[1], M_PI, 1e-6);
  serdane::getRadiusThetaPhi(3, 0, 3, out);
  EXPECT_NEAR(out[1], M_PI / 4, 1e-6);
  // A NaN in z must come through in theta, whereas a NaN in x or y gives phi 0 above.
  serdane::getRadiusThetaPhi(0, 0, NAN, out);
  EXPECT_TRUE(std::isnan(out[1]));
}

// Closed forms of low-degree associated Legendre functions with the (-1)^m factor.
TEST(Legendre, ClosedForms) {
  for (float x : {-1.0f, -0.7f, -0.1f, 0.0f, 0.3f, 0.95f, 1.0f}) {
    // Worked in double so that the reference loses no digits near |x| = 1; the tolerances below
    // loosen as the values grow, up to 15 for l = m = 3.
    const double s = std::sqrt(1.0 - double(x) * x);
    EXPECT_NEAR(plgndr(0, 0, x), 1.0, 1e-6);
    EXPECT_NEAR(plgndr(1, 0, x), x, 1e-6);
    EXPECT_NEAR(plgndr(1, 1, x), -s, 1e-6);
    EXPECT_NEAR(plgndr(2, 0, x), 0.5 * (3.0 * x * x - 1.0), 1e-6);
    EXPECT_NEAR(plgndr(2, 1, x), -3.0 * x * s, 1e-5);
    EXPECT_NEAR(plgndr(2, 2, x), 3.0 * (1.0 - double(x) * x), 1e-5);
    EXPECT_NEAR(plgndr(3, 3, x), -15.0 * s * s * s, 1e-4);
  }
  // Exact, because the factor (1 - x * x)^(m / 2) is 0 at x = 1 for m > 0.
  EXPECT_EQ(plgndr(7, 3, 1.0f), 0.0f);
}

TEST(Legendre, BadArgumentsThrow) {
  const std::string msg = "Bad arguments in routine plgndr()\n";
  for (auto [l, m, x] : {std::tuple{2, -1, 0.0f}, {2, 3, 0.0f}, {2, 1, 1.5f}, {2, 1, -1.0001f}}) {
    try {
      plgndr(l, m, x);
      ADD_FAILURE() << "no throw for l=" << l << " m=" << m << " x=" << x;
    } catch (const std::string& s) {
      EXPECT_EQ(s, msg);
    }
  }
}

TEST(Legendre, LookupMatchesDirectCalls) {
  const int L = 5, M = 3, N = 11;
  // The filler -7 exposes entries left unwritten; those with m > l must be set to 0.
  std::vector<float> t(N * M * L, -7.0f);
  serdane::create_plgndr_lookup(L, M, N, t.data());
  for (int i = 0; i < N; ++i) {
    const float ti = 2.0f / (N - 1) * i - 1.0f;
    for (int m = 0; m < M; ++m) {
      for (int l = 0; l < L; ++l) {
        const float want = m <= l && std::fabs(ti) <= 1.0f ? plgndr(l, m, ti) : 0.0f;
        // l runs fastest, then m, then the point: i = 2, m = 1, l = 3 is entry (2 * 3 + 1) * 5 + 3
        // = 38.
        EXPECT_EQ(t[(i * M + m) * L + l], want) << i << " " << m << " " << l;
      }
    }
  }
}

TEST(Realign, ListOrder) {
  serdane::XYTable cx{}, sy{};
  serdane::ZTable cz{};
  for (int l = 0; l < serdane::lMaxXY; ++l)
    for (int m = 0; m < serdane::mMaxXY; ++m) {
      // Each value spells its own indices, so 1311 can only come from l = 13, m = 11.
      cx[l][m] = 100.0f * l + m;
      sy[l][m] = -(100.0f * l + m);
    }
  for (int l = 0; l < serdane::lMaxZ; ++l) cz[l] = float(l);
  std::vector<float> xl(serdane::kXYTerms), yl(serdane::kXYTerms), zl(16);
  // The bounds are exclusive: m runs 1 to 11 and l from m to 13, giving 13 entries for m = 1, 12
  // for m = 2 and so on. The last group, m = 11, thus starts at 85 and ends at 87.
  serdane::realign_corr_coeffs(xl.data(), yl.data(), zl.data(), 12, 14, 17, cx, sy, cz);
  EXPECT_EQ(xl[0], 101.0f);    // l=1, m=1
  EXPECT_EQ(xl[12], 1301.0f);  // l=13, m=1
  EXPECT_EQ(xl[13], 202.0f);   // l=2, m=2
  EXPECT_EQ(xl[85], 1111.0f);  // l=11, m=11
  EXPECT_EQ(xl[87], 1311.0f);
  EXPECT_EQ(yl[87], -1311.0f);
  EXPECT_EQ(zl[0], 1.0f);
  EXPECT_EQ(zl[15], 16.0f);
}

TEST(Terms, RadialAndAngular) {
  EXPECT_FLOAT_EQ(serdane::radialFactor(2.0f, 4.0f, 3), 0.125f);
  // 8 * (2 / 4)^2 * cos(1 * 0) = 2: the first argument is the power, the second multiplies the
  // angle.
  EXPECT_FLOAT_EQ(serdane::funcYC(2, 1, 2.0f, 0.0f, 4.0f, 8.0f), 2.0f);
  EXPECT_NEAR(serdane::funcYS(1, 2, 4.0f, static_cast<float>(M_PI / 4), 4.0f, 3.0f), 3.0f, 1e-6);
}

// Degree-one terms are proportional to x, y and z themselves, so with all others zero the
// correction has nothing to bend.
serdane::CorrectionCoefficients identity_model() {
  serdane::CorrectionCoefficients c{};
  c.r0 = 330.0f;
  c.cCoeffX[1][1] = 3300.0f;
  c.sCoeffY[1][1] = 3300.0f;
  c.cCoeffZ[1] = 3300.0f;
  return c;
}

std::vector<float> correct(const serdane::CorrectionCoefficients& c, float x, float y, float z) {
  std::vector<float> out(3);
  // The y coefficients go in before the x coefficients, although the coordinates run x, y, z.
  serdane::MR_geometry_correction(&x, &y, &z, &out[0], &out[1], &out[2], 1, c.sCoeffY, c.cCoeffX, c.cCoeffZ, c.r0);
  return out;
}

TEST(Correction, DegreeOneModelIsIdentityInExactMode) {
  const auto c = identity_model();
  for (auto [x, y, z] : {std::tuple{10.0f, 20.0f, 150.0f}, {-3.0f, 1.0f, -40.0f}, {0.0f, 0.0f, 77.0f}}) {
    const auto o = correct(c, x, y, z);
    // The tolerance is 0.003; rounding cos theta to a table step of 2 / 9999 could shift z by
    // about 0.03 at this radius.
    EXPECT_NEAR(o[0], x, 2e-5 * 150);
    EXPECT_NEAR(o[1], y, 2e-5 * 150);
    EXPECT_NEAR(o[2], z, 2e-5 * 150);
  }
}

TEST(Correction, DegreeOneModelMovesTablePointsByAtMostOneStep) {
  const auto c = identity_model();
  // cos theta = 0.5: the table sample lies at most 2/9999 below it.
  const float r = 100.0f;
  const auto o = correct(c, r * std::sqrt(0.75f), 0.0f, 50.0f);
  EXPECT_LE(o[2], 50.0f + 1e-3f);
  // The lower bound is about 49.979; an exact result of 50 passes too.
  EXPECT_GE(o[2], 50.0f - r * 2.0f / 9999.0f - 1e-3f);
}

TEST(Correction, OriginAndAxis) {
  const auto c = serdane::builtin_coefficients();
  const auto o = correct(c, 0.0f, 0.0f, 0.0f);
  EXPECT_EQ(o, (std::vector<float>{0.0f, 0.0f, 0.0f}));
  for (float z : {-200.0f, -1.0f, 3.0f, 240.0f}) {
    const auto a = correct(c, 0.0f, 0.0f, z);
    // On the axis sin theta is 0, which removes each term with m > 0, hence the exact zero.
    EXPECT_EQ(a[0], 0.0f);
    EXPECT_EQ(a[1], 0.0f);
  }
  EXPECT_NEAR(correct(c, 0.0f, 0.0f, 100.0f)[2], 99.888f, 5e-4);
  // Mirrors the line above: an even-degree z term would shift both ends the same way and break the
  // symmetry.
  EXPECT_NEAR(correct(c, 0.0f, 0.0f, -100.0f)[2], -99.888f, 5e-4);
}

TEST(Correction, ZeroScalingCoefficientGivesNonFinite) {
  auto c = serdane::builtin_coefficients();
  c.cCoeffX[1][1] = 0.0f;
  EXPECT_FALSE(std::isfinite(correct(c, 10.0f, 5.0f, 3.0f)[0]));
}

}  // namespace
