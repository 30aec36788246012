// Test-only probe of the host call-back helpers of moltrav:
//   M = moltrav_probe('process_mask', mask, pars)  mask int32 (0/1), pars 12 doubles
//   d = moltrav_probe('get_mex_dir')
#include <cstring>
#include <vector>

#include "MatlabCallbacks.h"
#include "mexutil.h"

// Runs one of two helpers chosen by the mode string and hands its result back to the host. The
// mask is processed in a private copy, because a MEX function must not modify its inputs, and that
// copy then fills a new int32 matrix of the same shape.
void mexFunction(int /*nlhs*/, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  char mode[16] = {0};
  if (nrhs < 1 || !mxIsChar(prhs[0])) mexutil::fail("Usage: moltrav_probe(mode, ...).");
  mxGetString(prhs[0], mode, sizeof mode);
  if (std::strcmp(mode, "get_mex_dir") == 0 && nrhs == 1) {
    plhs[0] = mxCreateString(get_mex_dir());
    return;
  }
  // The element count is checked here because the loop below reads exactly kParCount doubles.
  if (std::strcmp(mode, "process_mask") != 0 || nrhs != 3 || !mexutil::is_class(prhs[1], "int32") ||
      mxGetNumberOfDimensions(prhs[1]) != 2 || !mexutil::is_full_class(prhs[2], "double") ||
      mxGetNumberOfElements(prhs[2]) != kParCount) {
    mexutil::fail("Unknown probe.");
  }
  const std::size_t rows = mxGetM(prhs[1]);
  const std::size_t cols = mxGetN(prhs[1]);
  const int32_t* in = mexutil::data<const int32_t>(prhs[1]);
  std::vector<int32_t> mask(in, in + rows * cols);
  moltrav_pars pars;
  // The cast drops the fraction, so 2.9 becomes 2.
  for (int i = 0; i < kParCount; ++i) pars[i] = static_cast<int32_t>(mxGetPr(prhs[2])[i]);
  process_mask(mask.data(), rows, cols, pars);
  plhs[0] = mxCreateNumericMatrix(rows, cols, mxINT32_CLASS, mxREAL);
  std::copy(mask.begin(), mask.end(), mexutil::data<int32_t>(plhs[0]));
}
