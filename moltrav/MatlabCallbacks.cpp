/*
 * Calls host functions by name to fill mask holes and to find the plug-in's directory.
 * process_mask sends the mask through radon, reshapes the projections with half_sine_lobes, sends
 * them through iradon and gives the magnitude to fill_from_backprojection before dilating. Each
 * numeric host result is checked for class and size before its elements are read.
 */
#include "MatlabCallbacks.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "MaskFill.h"
#include "SignalMask.h"
#include "mex.h"
#include "mexutil.h"

namespace {

constexpr int kAngles = 180;  // projection angles 0, 1, ..., 179 degrees

mxArray* angles() {
  mxArray* a = mxCreateDoubleMatrix(1, kAngles, mxREAL);
  double* p = mxGetPr(a);
  for (int k = 0; k < kAngles; ++k) p[k] = k;
  return a;
}

// The results are read through mxGetPr as plain doubles, so any other class or a complex array has
// to be refused.
bool is_real_double(const mxArray* a) { return mexutil::is_class(a, "double") && !mxIsComplex(a); }

}  // namespace

void process_mask(int32_t* mask, std::size_t rows, std::size_t cols, const moltrav_pars& pars) {
  mxArray* image = mxCreateDoubleMatrix(rows, cols, mxREAL);
  std::copy(mask, mask + rows * cols, mxGetPr(image));
  mxArray* radon_in[2] = {image, angles()};
  mxArray* R = nullptr;
  mexCallMATLAB(1, &R, 2, radon_in, "radon");
  if (!is_real_double(R) || mxGetN(R) != static_cast<std::size_t>(kAngles)) {
    mexutil::fail("radon did not return one real double column per angle.");
  }
  half_sine_lobes(mxGetPr(R), mxGetM(R), mxGetN(R));
  mxArray* lobes = mxDuplicateArray(R);

  const std::size_t size = std::max(rows, cols);
  mxArray* iradon_in[6] = {lobes,
                           angles(),
                           mxCreateString("linear"),
                           mxCreateString("Ram-Lak"),
                           mxCreateDoubleScalar(1.0),
                           mxCreateDoubleScalar(static_cast<double>(size))};
  mxArray* I = nullptr;
  mexCallMATLAB(1, &I, 6, iradon_in, "iradon");
  // The row count must equal size because it is the column stride used below. Fewer columns than
  // cols would make the unsigned dc wrap around.
  if (!is_real_double(I) || mxGetM(I) != size || mxGetN(I) < cols) {
    mexutil::fail("iradon did not return a real double image of the requested size.");
  }

  // The mask's block sits at the last rows and last columns of the square image.
  const double* ip = mxGetPr(I);
  // For a 4 x 6 mask size is 6 and dr is 2, so mask row 0 reads image row 2.
  const std::size_t dr = size - rows;
  const std::size_t dc = mxGetN(I) - cols;
  std::vector<float> F(rows * cols);
  for (std::size_t c = 0; c < cols; ++c) {
    for (std::size_t r = 0; r < rows; ++r) {
      // The filter can produce negative values, while the thresholds apply to magnitudes.
      F[r + c * rows] = static_cast<float>(std::fabs(ip[(dr + r) + (dc + c) * size]));
    }
  }
  fill_from_backprojection(mask, F.data(), rows * cols);
  // A dilation that changes nothing leaves every later one without effect.
  for (int32_t k = 0; k < pars[fill_dilations]; ++k) {
    if (shift(mask, rows, cols) == 0) break;
  }
}

// Cuts the length of the bare name off the end of the full path: a path of 20 characters and a
// name of 6 keep the first 14, separator included.
char* get_mex_dir() {
  mxArray* arg = mxCreateString("fullpath");
  mxArray* result = nullptr;
  mexCallMATLAB(1, &result, 1, &arg, "mfilename");
  mxDestroyArray(arg);
  char* full = mxArrayToString(result);
  mxDestroyArray(result);
  // Without an argument mfilename returns the name alone, without its directory.
  mexCallMATLAB(1, &result, 0, nullptr, "mfilename");
  char* name = mxArrayToString(result);
  mxDestroyArray(result);
  // A name longer than the full path (or a missing string) leaves nothing to cut.
  if (full != nullptr && name != nullptr) {
    const std::size_t lf = std::strlen(full);
    const std::size_t ln = std::strlen(name);
    full[ln <= lf ? lf - ln : 0] = '\0';
  }
  return full;
}
