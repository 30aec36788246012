// Test-only probe of the half-shift routines:
//   Y = homodyne_probe(op, X, axis)
// op is "fftshift" or "ifftshift"; X is single, real or complex; Y is a shifted
// copy of X along the 1-based axis (the routines' own axis number, passed on
// unchecked).
#include <cstring>
#include <vector>

#include "cQuarnet.h"
#include "Output.h"
#include "mexutil.h"

void mexFunction(int /*nlhs*/, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  if (nrhs != 3 || !mxIsChar(prhs[0]) || !mexutil::is_class(prhs[1], "single")) {
    mexutil::fail("Usage: homodyne_probe(op, single X, axis).");
  }
  char op[16] = {0};
  mxGetString(prhs[0], op, sizeof op);
  const bool forward = std::strcmp(op, "fftshift") == 0;
  if (!forward && std::strcmp(op, "ifftshift") != 0) mexutil::fail("Unknown probe.");
  // mxGetScalar raises a host error of its own on an empty or non-numeric array.
  if (!mxIsNumeric(prhs[2]) || mxGetNumberOfElements(prhs[2]) != 1) mexutil::fail("The axis must be a numeric scalar.");

  const mxArray* x = prhs[1];
  std::vector<int32_t> sizes;
  for (uint32_t d : mexutil::dims_u32(x, "X")) sizes.push_back(static_cast<int32_t>(d));
  const int32_t axis = static_cast<int32_t>(mxGetScalar(prhs[2]));
  const std::vector<mwSize> dims(mxGetDimensions(x), mxGetDimensions(x) + mxGetNumberOfDimensions(x));
  const bool cplx = mxIsComplex(x);
  plhs[0] = mexutil::create_output(dims, mxSINGLE_CLASS, cplx ? mxCOMPLEX : mxREAL);
  const std::size_t count = mxGetNumberOfElements(x) * (cplx ? 2 : 1);
  float* y = mexutil::data<float>(plhs[0]);
  std::memcpy(y, mexutil::data<float>(x), count * sizeof(float));

  const int32_t ndims = static_cast<int32_t>(sizes.size());
  mexutil::run_guarded([&] {
    if (cplx) {
      auto f = forward ? MR_fftshift<Strided<float, 2>> : MR_ifftshift<Strided<float, 2>>;
      f(real_part(y), imag_part(y), sizes.data(), ndims, axis);
    } else {
      auto f = forward ? MR_fftshift<Strided<float>> : MR_ifftshift<Strided<float>>;
      f(Strided<float>{y}, Strided<float>{}, sizes.data(), ndims, axis);
    }
  });
}
