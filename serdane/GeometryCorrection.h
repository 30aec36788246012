// Spherical-harmonic gradient-nonlinearity model: maps point coordinates to
// their corrected positions. Single precision throughout, except where a step
// is said to run in double.
#pragma once

#include <cstdint>
#include <vector>

#include "CorrectionCoefficients.h"

namespace serdane {

// Legendre table geometry: samples of t in [-1, 1], orders, degrees.
constexpr int kLookupSamples = 10000;
constexpr int kLookupOrders = mMaxXY;
constexpr int kLookupDegrees = lMaxZ > lMaxXY ? lMaxZ : lMaxXY;
// Realigned x/y list length: orders 1..11, degrees m..13 each.
constexpr int kXYTerms = 88;

// Corrects n points: (xOut, yOut, zOut)[i] from (x, y, z)[i]. Throws nothing:
// the Legendre values come from the table or from plgndr's recurrence run
// directly, without plgndr's argument check, which no coordinate would fail
// (every degree is at least its order and w is a cosine, or NaN).
void MR_geometry_correction(const float* x, const float* y, const float* z, float* xOut, float* yOut, float* zOut,
                            int32_t n, const XYTable& sCoeffY, const XYTable& cCoeffX, const ZTable& cCoeffZ, float r0);

// out = {r, theta, phi}; theta in [0, pi] from +z, phi in [0, 2 pi); returns r.
float getRadiusThetaPhi(float x, float y, float z, float* out);

// Associated Legendre function P_l^m(x), including the factor (-1)^m. Throws
// "Bad arguments in routine plgndr()\n" for m < 0, m > l or |x| > 1.
float plgndr(int l, int m, float x);

// table[(i * mCount + m) * lCount + l] = P_l^m(t_i), t_i = 2 i / (nSamples - 1) - 1,
// for m <= l and |t_i| <= 1; 0 elsewhere. table holds nSamples * mCount * lCount.
void create_plgndr_lookup(int lCount, int mCount, int nSamples, float* table);

// xList/yList: cCoeffX[l][m] and sCoeffY[l][m] for m = 1..mMax-1, l = m..lMax-1;
// zList[k] = cCoeffZ[k + 1] for k = 0..lMaxZ-2.
void realign_corr_coeffs(float* xList, float* yList, float* zList, int mMax, int lMax, int lMaxZ,
                         const XYTable& cCoeffX, const XYTable& sCoeffY, const ZTable& cCoeffZ);

// (r / r0)^l, the power in double.
float radialFactor(float r, float r0, int l);

// c (r / r0)^l cos(m phi) and c (r / r0)^l sin(m phi).
float funcYC(int l, int m, float r, float phi, float r0, float c);
float funcYS(int l, int m, float r, float phi, float r0, float c);

}  // namespace serdane
