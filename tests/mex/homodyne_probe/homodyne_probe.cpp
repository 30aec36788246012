// Test-only probe of the half-shift routines:
//   Y = homodyne_probe(op, X, axis)
// op is "fftshift" or "ifftshift"; X is single, real or complex; Y is a shifted
// copy of X along the 1-based axis (the routines' own axis number, passed on
// unchecked).
#include <cstring>
#include <vector>

#include "Output.h"
#include "Views.h"
#include "cQuarnet.h"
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
    mexutil::with_parts<float>(plhs[0], [&](auto re, auto im) {
      using View = decltype(re);
      const auto f = forward ? MR_fftshift<View> : MR_ifftshift<View>;
      f(re, im, sizes.data(), ndims, axis);
    });
  });
}
