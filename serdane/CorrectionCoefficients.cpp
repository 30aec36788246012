/*
 * Builds the coefficient set that MR_geometry_correction consumes, either from two sparse constant
 * tables or from a flat parameter vector. Both routes start from a zeroed struct and return it by
 * value, so the caller holds its own copy. Each built-in entry names its degree, and its order
 * where there is one; these must stay inside the array bounds of the header because the stores are
 * unchecked.
 */
#include "CorrectionCoefficients.h"

namespace serdane {
namespace {

struct XYEntry {
  int l, m;
  float x, y;
};

// Non-zero built-in coefficients: cCoeffX and sCoeffY at odd degree and order.
constexpr XYEntry kBuiltinXY[] = {
    {1, 1, 3300.0f, 3300.0f},
    {3, 1, -91.838f, -81.526f},
    {3, 3, -1.971f, 2.06f},
    {5, 1, -134.009f, -132.277f},
    {5, 3, 0.834f, -0.87109f},
    {5, 5, -0.15570371f, -0.165015f},
    {7, 1, -59.159f, -64.7666f},
    {7, 3, -0.222f, 0.23664f},
    {7, 5, 0.027398637f, 0.029705f},
    {7, 7, 0.000120381f, -0.000136362f},
    {9, 1, 45.813f, 47.6099f},
    {9, 3, 0.08f, -0.085856f},
    {9, 5, -0.008328798f, -0.009026f},
    {9, 7, -6.3992e-05f, 7.2053e-05f},
    {9, 9, -8.57e-07f, -9.21e-07f},
    {11, 1, -5.25711f, -4.86454f},
    {11, 3, -0.02247f, 0.023399f},
    {11, 5, 0.00201f, 0.002208f},
    {11, 7, 2.2878e-05f, -2.5876e-05f},
    {11, 9, -3.8e-08f, -4.3e-08f},
    {11, 11, 4e-09f, -4e-09f},
    {13, 1, -3.21546f, -3.448225f},
    {13, 3, -0.00071f, 0.001464f},
    {13, 5, -0.000579f, -0.0006567f},
    {13, 7, -7.274e-06f, 8.282e-06f},
    {13, 9, 4e-09f, 4e-09f},
};

struct ZEntry {
  int l;
  float z;
};

constexpr ZEntry kBuiltinZ[] = {{1, 3300.0f}, {3, -18.9f},   {5, -202.7f},  {7, -355.0f},
                                {9, 361.4f},  {11, -112.7f}, {13, -175.4f}, {15, 428.2f}};

constexpr float kBuiltinR0 = 330.0f;

}  // namespace

CorrectionCoefficients builtin_coefficients() {
  // Zeroing the tables first means that a term absent from the lists, such as degree 2 with order
  // 1, adds nothing to the sums.
  CorrectionCoefficients c{};
  c.r0 = kBuiltinR0;
  for (const XYEntry& e : kBuiltinXY) {
    c.cCoeffX[e.l][e.m] = e.x;
    c.sCoeffY[e.l][e.m] = e.y;
  }
  for (const ZEntry& e : kBuiltinZ) c.cCoeffZ[e.l] = e.z;
  return c;
}

CorrectionCoefficients coefficients_from_vector(const float* p) {
  CorrectionCoefficients c{};
  c.r0 = p[0];
  for (int l = 0; l < lMaxXY; ++l) {
    for (int m = 0; m < mMaxXY; ++m) {
      // Rows are mMaxXY = 12 wide and the sine block comes first: sCoeffY[1][1] is p[1 + 12 + 1] =
      // p[14], and cCoeffX[1][1] is p[169 + 13] = p[182].
      c.sCoeffY[l][m] = p[kSCoeffYStart + mMaxXY * l + m];
      c.cCoeffX[l][m] = p[kCCoeffXStart + mMaxXY * l + m];
    }
  }
  for (int l = 0; l < lMaxZ; ++l) c.cCoeffZ[l] = p[kCCoeffZStart + l];
  return c;
}

}  // namespace serdane
