// Coefficients of the gradient-nonlinearity model: reference radius r0, the
// sine (y) and cosine (x) tables [degree l][order m] and the z table [l].
#pragma once

#include <array>
#include <cstddef>

namespace serdane {

constexpr int lMaxXY = 14;
constexpr int mMaxXY = 12;
constexpr int lMaxZ = 17;
constexpr int mMaxZ = 1;

// Layout of the optional 354-entry parameter vector.
constexpr std::size_t kParameterCount = 354;
constexpr std::size_t kSCoeffYStart = 1;
constexpr std::size_t kCCoeffXStart = kSCoeffYStart + lMaxXY * mMaxXY;
constexpr std::size_t kCCoeffZStart = kCCoeffXStart + lMaxXY * mMaxXY;
static_assert(kCCoeffZStart + lMaxZ == kParameterCount, "parameter vector layout");

using XYTable = std::array<std::array<float, mMaxXY>, lMaxXY>;
using ZTable = std::array<float, lMaxZ>;

struct CorrectionCoefficients {
  float r0;
  XYTable sCoeffY;
  XYTable cCoeffX;
  ZTable cCoeffZ;
};

// The built-in model.
CorrectionCoefficients builtin_coefficients();

// The model given by a parameter vector of kParameterCount singles.
CorrectionCoefficients coefficients_from_vector(const float* p);

}  // namespace serdane
