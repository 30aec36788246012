// [xOut, yOut, zOut] = serdane(x, y, z [, params]): corrects point coordinates
// for gradient nonlinearity with the built-in model or a 354-entry parameter vector.
#include <initializer_list>
#include <vector>

#include "Checks.h"
#include "CorrectionCoefficients.h"
#include "GeometryCorrection.h"
#include "Output.h"
#include "mexutil.h"

namespace {

// A 1 x N or N x 1 array of two dimensions.
bool is_vector_shape(const mxArray* a) { return mxGetNumberOfDimensions(a) < 3 && (mxGetM(a) == 1 || mxGetN(a) == 1); }

}  // namespace

void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  if (nrhs < 3) mexutil::fail("There must be at least 3 inputs.");
  if (nrhs > 4) mexutil::fail("Too many input arguments.");
  const bool has_params = nrhs == 4;
  // Without a parameter the fourth array is null, which keeps the list at a fixed length for both
  // checks.
  const std::initializer_list<mexutil::NamedInput> inputs = {
      {prhs[0], "x"}, {prhs[1], "y"}, {prhs[2], "z"}, {has_params ? prhs[3] : nullptr, "the correction parameter"}};
  // Single arrays are never sparse, so "full single" is "single".
  mexutil::require_each(inputs, mexutil::is_full_single, " must be of type single.");
  mexutil::require_each(inputs, mexutil::is_real, " must be real valued.");
  const mxArray *x = prhs[0], *y = prhs[1], *z = prhs[2];
  const mwSize* dx = mxGetDimensions(x);
  const mwSize* dy = mxGetDimensions(y);
  const mwSize* dz = mxGetDimensions(z);
  // An mxArray has at least two dimensions, so the first two extents exist. Extents past the
  // second are not compared, but the vector test that follows rejects three or more dimensions.
  if (dx[0] != dy[0] || dx[0] != dz[0] || dx[1] != dy[1] || dx[1] != dz[1] ||
      mxGetNumberOfDimensions(x) != mxGetNumberOfDimensions(y) ||
      mxGetNumberOfDimensions(x) != mxGetNumberOfDimensions(z)) {
    mexutil::fail("The input coordinates x,y,z must have the same size.");
  }
  // Testing x is enough, as y and z have just been shown to match it. A 1 x 0 input passes and
  // leaves the correction loop nothing to do, while 0 x 0 is refused.
  if (!is_vector_shape(x)) mexutil::fail("The input coordinates must be 1 dimensional vector.");
  serdane::CorrectionCoefficients c = serdane::builtin_coefficients();
  if (has_params) {
    const mxArray* p = prhs[3];
    if (!is_vector_shape(p)) mexutil::fail("The correction parameter must be 1 dimensional vector.");
    // coefficients_from_vector reads p[0] to p[353] without knowing the length, so the count has
    // to be right before the call.
    if (mxGetNumberOfElements(p) != serdane::kParameterCount) {
      mexutil::fail("The correction parameter must be 1 dimensional vector with 354 elements.");
    }
    c = serdane::coefficients_from_vector(mexutil::data<float>(p));
  }
  // Coordinate vectors are single, so a count beyond 32 bits could not be stored.
  const mwSize count = mxGetNumberOfElements(x);
  if (count > mexutil::kInt32Max) mexutil::fail("The input coordinates have too many elements.");
  if (nlhs > 3) mexutil::fail("Too many output arguments.");

  mxArray* out[3];
  // All three outputs are created whatever nlhs is, because the correction writes through all
  // three pointers. Each takes its input's shape, so a row stays a row, and the correction assigns
  // every element, so no prior fill is needed.
  for (int k = 0; k < 3; ++k) {
    out[k] =
        mexutil::create_output({mxGetDimensions(prhs[k]), mxGetDimensions(prhs[k]) + mxGetNumberOfDimensions(prhs[k])},
                               mxSINGLE_CLASS, mxREAL, mexutil::Fill::Overwritten);
  }
  mexutil::run_guarded([&] {
    serdane::MR_geometry_correction(mexutil::data<float>(x), mexutil::data<float>(y), mexutil::data<float>(z),
                                    mexutil::data<float>(out[0]), mexutil::data<float>(out[1]),
                                    mexutil::data<float>(out[2]), static_cast<int32_t>(count), c.sCoeffY, c.cCoeffX,
                                    c.cCoeffZ, c.r0);
  });
  // With nlhs = 0 one result is still returned, which MATLAB assigns to ans; with nlhs = 2 the z
  // array is destroyed here.
  const int nout = nlhs < 1 ? 1 : nlhs > 3 ? 3 : nlhs;
  for (int k = 0; k < nout; ++k) plhs[k] = out[k];
  for (int k = nout; k < 3; ++k) mxDestroyArray(out[k]);
}
