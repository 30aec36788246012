/*
 * Evaluates a spherical-harmonic expansion at each point and scales the three sums into corrected
 * coordinates. MR_geometry_correction first fills a Legendre lookup table and flattens the
 * coefficients, then for each point converts to spherical coordinates, picks Legendre values from
 * the table or computes them afresh, and adds up the x, y and z terms. Table and direct values
 * both come from legendre_degrees, so they share one index layout and one sign convention. The
 * flattened lists carry no indices, so the summing loops must visit terms in the order
 * realign_corr_coeffs wrote them.
 */
#include "GeometryCorrection.h"

#include <array>
#include <cmath>
#include <string>

namespace serdane {
namespace {

constexpr float kPi = 3.14159265f;
constexpr float kHalfPi = 1.5707964f;
constexpr float kThreeHalfPi = 4.712389f;
constexpr float kTwoPi = 6.2831853f;
// Above this |cos theta| the Legendre values are computed, not looked up.
constexpr double kExactModeCos = 0.9;
constexpr int kMaxXYOrder = mMaxXY - 1;   // orders 1..11 of the x/y expansions
constexpr int kMaxXYDegree = lMaxXY - 1;  // degrees up to 13
constexpr int kMaxZDegree = lMaxZ - 1;    // degrees 1..16 of the z expansion

// P_l^m(x) for l = m..lCount-1 into out[l], by the upward recurrence in l; the
// same arithmetic as one plgndr call per degree.
void legendre_degrees(int m, float x, int lCount, float* out) {
  float pmm = 1.0f;
  if (m > 0) {
    const float sq = static_cast<float>(std::sqrt((1.0 - x) * (1.0 + x)));
    float f = 1.0f;
    // Builds P_m^m = (-1)^m (2m - 1)!! (1 - x^2)^(m/2) one factor at a time: for m = 2, f is 1 and
    // then 3, giving 3 sq^2.
    for (int i = 1; i <= m; ++i) {
      pmm = -(sq * f * pmm);
      f += 2.0f;
    }
  }
  if (m >= lCount) return;
  out[m] = pmm;
  if (m + 1 >= lCount) return;
  float pmm1 = static_cast<float>(2 * m + 1) * x * pmm;
  out[m + 1] = pmm1;
  // Solves (k - m) P_k = (2k - 1) x P_(k-1) - (k + m - 1) P_(k-2), with pmm and pmm1 as the two
  // previous degrees; m = 0, k = 2 gives (3x^2 - 1) / 2.
  for (int k = m + 2; k < lCount; ++k) {
    const float p =
        (static_cast<float>(2 * k - 1) * x * pmm1 - static_cast<float>(k + m - 1) * pmm) / static_cast<float>(k - m);
    pmm = pmm1;
    pmm1 = p;
    out[k] = p;
  }
}

}  // namespace

float plgndr(int l, int m, float x) {
  if (m < 0 || m > l || std::fabs(x) > 1.0f) throw std::string("Bad arguments in routine plgndr()\n");
  std::vector<float> p(l + 1);
  legendre_degrees(m, x, l + 1, p.data());
  return p[l];
}

void create_plgndr_lookup(int lCount, int mCount, int nSamples, float* table) {
  const float step = 2.0f / static_cast<float>(nSamples - 1);
  for (int i = 0; i < nSamples; ++i) {
    const float t = step * static_cast<float>(i) - 1.0f;
    float* row = table + static_cast<std::size_t>(i) * mCount * lCount;
    // legendre_degrees writes nothing below degree m, so the zeros there come from this fill; it
    // also covers a row whose t rounds to just above 1.
    std::fill(row, row + mCount * lCount, 0.0f);
    if (std::fabs(t) > 1.0f) continue;
    for (int m = 0; m < mCount; ++m) legendre_degrees(m, t, lCount, row + m * lCount);
  }
}

void realign_corr_coeffs(float* xList, float* yList, float* zList, int mMax, int lMax, int lMaxZ,
                         const XYTable& cCoeffX, const XYTable& sCoeffY, const ZTable& cCoeffZ) {
  int k = 0;
  for (int m = 1; m < mMax; ++m) {
    for (int l = m; l < lMax; ++l, ++k) {
      xList[k] = cCoeffX[l][m];
      yList[k] = sCoeffY[l][m];
    }
  }
  for (int j = 0; j < lMaxZ - 1; ++j) zList[j] = cCoeffZ[j + 1];
}

float getRadiusThetaPhi(float x, float y, float z, float* out) {
  const float r = std::sqrt(z * z + (y * y + x * x));
  float theta;
  if (z > 0) {
    theta = static_cast<float>(std::acos(static_cast<double>(z / r)));
  } else if (z == 0) {
    // The origin lands here too, which keeps 0 / 0 out of the division by r.
    theta = kHalfPi;
  } else {
    theta = static_cast<float>(kHalfPi + std::asin(static_cast<double>(-z / r)));
  }
  float phi = 0.0f;
  if (std::isnan(x) || std::isnan(y)) {
    phi = 0.0f;
  } else if (x > 0) {
    const double a = std::atan(static_cast<double>(y / x));
    // atan yields angles between -pi/2 and pi/2, so negative ones move up a full turn: x = 1, y =
    // -1 gives -pi/4 + 2 pi = 7 pi/4.
    phi = static_cast<float>(y >= 0 ? a : a + kTwoPi);
  } else if (x < 0) {
    phi = static_cast<float>(std::atan(static_cast<double>(y / x)) + kPi);
  } else if (y < 0) {
    phi = kThreeHalfPi;
  } else if (y > 0) {
    phi = kHalfPi;
  }
  out[0] = r;
  out[1] = theta;
  out[2] = phi;
  return r;
}

float radialFactor(float r, float r0, int l) { return static_cast<float>(std::pow(static_cast<double>(r / r0), l)); }

float funcYC(int l, int m, float r, float phi, float r0, float c) {
  return c * radialFactor(r, r0, l) * static_cast<float>(std::cos(static_cast<double>(m * phi)));
}

float funcYS(int l, int m, float r, float phi, float r0, float c) {
  return c * radialFactor(r, r0, l) * static_cast<float>(std::sin(static_cast<double>(m * phi)));
}

void MR_geometry_correction(const float* x, const float* y, const float* z, float* xOut, float* yOut, float* zOut,
                            int32_t n, const XYTable& sCoeffY, const XYTable& cCoeffX, const ZTable& cCoeffZ,
                            float r0) {
  std::vector<float> table(static_cast<std::size_t>(kLookupSamples) * kLookupOrders * kLookupDegrees);
  create_plgndr_lookup(kLookupDegrees, kLookupOrders, kLookupSamples, table.data());
  std::array<float, kLookupOrders> sign;
  // Cancels the (-1)^m inside the Legendre values, so the sums use them without that factor.
  for (int m = 0; m < kLookupOrders; ++m) sign[m] = m % 2 == 0 ? 1.0f : -1.0f;
  std::array<float, kXYTerms> xList, yList;
  std::array<float, lMaxZ - 1> zList;
  realign_corr_coeffs(xList.data(), yList.data(), zList.data(), mMaxXY, lMaxXY, lMaxZ, cCoeffX, sCoeffY, cCoeffZ);
  const float s = 2.0f / static_cast<float>(kLookupSamples - 1);
  // The scales turn the degree-1 term back into the coordinate: cCoeffX[1][1] * (r / r0) *
  // sin(theta) * cos(phi) times r0 / cCoeffX[1][1] is x, and the other terms are the correction on
  // top. All three leading coefficients must therefore be nonzero.
  const float x_scale = r0 / cCoeffX[1][1];
  const float y_scale = r0 / sCoeffY[1][1];
  const float z_scale = r0 / cCoeffZ[1];

  std::array<float, kLookupOrders * kLookupDegrees> exact{};
  std::array<float, kLookupDegrees> p;
  for (int32_t i = 0; i < n; ++i) {
    float rtp[3];
    const float r = getRadiusThetaPhi(x[i], y[i], z[i], rtp);
    const float phi = rtp[2];
    const float w = static_cast<float>(std::cos(static_cast<double>(rtp[1])));
    const float u = r / r0;
    p[0] = 1.0f;
    p[1] = u;
    p[2] = u * u;
    for (int k = 3; k < kLookupDegrees; ++k) p[k] = static_cast<float>(std::pow(static_cast<double>(u), k));

    const float* P;  // P[m * kLookupDegrees + l] = P_l^m(w)
    // Near the poles sqrt(1 - w^2) changes quickly with w, while table rows are about 0.0002 apart
    // in w, so values there are computed at w itself. A NaN w fails both comparisons and uses the
    // table.
    if (static_cast<double>(w) >= kExactModeCos || static_cast<double>(w) <= -kExactModeCos) {
      for (int m = 0; m < kLookupOrders; ++m) legendre_degrees(m, w, kLookupDegrees, &exact[m * kLookupDegrees]);
      P = exact.data();
    } else {
      // Truncation toward zero; NaN and out-of-range rows clamp before the conversion.
      const float a = (w + 1.0f) / s;
      // For w = 0, a is about 4999.5 and row 4999 is used, whose t is about -0.0001.
      const int row = !(a > 0.0f) ? 0 : a >= kLookupSamples - 1 ? kLookupSamples - 1 : static_cast<int>(a);
      P = &table[static_cast<std::size_t>(row) * kLookupOrders * kLookupDegrees];
    }

    float X = 0.0f, Y = 0.0f, Z = 0.0f;
    int k = 0;
    for (int m = 1; m <= kMaxXYOrder; ++m) {
      const double mphi = static_cast<double>(static_cast<float>(m) * phi);
      const float sine = static_cast<float>(std::sin(mphi));
      const float cosine = static_cast<float>(std::cos(mphi));
      for (int l = m; l <= kMaxXYDegree; ++l, ++k) {
        const float g = P[m * kLookupDegrees + l] * sign[m] * p[l];
        X += xList[k] * g * cosine;
        Y += yList[k] * g * sine;
      }
    }
    // The order-0 factor cos(0 phi) of the z expansion, kept as a product rather
    // than a literal 1: it is 1 for every finite phi, but NaN for a NaN phi
    // (x and y both infinite), which it carries into zOut.
    const float cos0 = static_cast<float>(std::cos(0.0 * static_cast<double>(phi)));
    // Order 0 occupies the first row of P, so P[l] needs no offset; zList starts at degree 1,
    // hence l - 1.
    for (int l = 1; l <= kMaxZDegree; ++l) Z += P[l] * p[l] * cos0 * zList[l - 1];
    xOut[i] = x_scale * X;
    yOut[i] = Y * y_scale;
    zOut[i] = Z * z_scale;
  }
}

}  // namespace serdane
