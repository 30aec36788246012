#include "WorkingMemory.h"

#include <algorithm>

#include "Complex.h"
#include "PlaneFit.h"

namespace {

constexpr double kComplex = sizeof(cfloat);
constexpr double kMask = sizeof(int32_t);
constexpr double kFloat = sizeof(float);
// The one-pixel dilation's column sums.
constexpr double kDilationSum = sizeof(int64_t);
// Complex working images (coil, body coil, sensitivity, result), masks
// (signal, support) and the magnitude image of one image.
constexpr double kComplexImages = 4.0;
constexpr double kMasks = 2.0;

// A window's Gaussian weights and the rows of one fit gathered over it.
double window_bytes(int32_t half_width, std::size_t rows, std::size_t cols) {
  return static_cast<double>(FitWindow::entries(half_width, rows, cols)) * kFloat * (1.0 + FitRows::kFloatsPerRow);
}

}  // namespace

double maps_memory(std::size_t rows, std::size_t cols, int64_t images, double out_elements, bool smooth,
                   bool extrapolate, const moltrav_pars& pars, int workers) {
  const double n = static_cast<double>(rows) * static_cast<double>(cols);
  const double images_bytes = n * (kComplexImages * kComplex + kMasks * kMask + kFloat);
  // The previous support mask, the weight image and the dilation's sums.
  const double extrapolation =
      extrapolate ? n * (kMask + kFloat + kDilationSum) + window_bytes(pars[extrap_half_width], rows, cols) : 0.0;
  const double smoothing = smooth ? n * kFloat + window_bytes(pars[fit_half_width], rows, cols) : 0.0;
  const double worker = images_bytes + std::max(extrapolation, smoothing);
  const double team = static_cast<double>(std::min<int64_t>(workers, images));
  return kComplex * out_elements + team * worker;
}
