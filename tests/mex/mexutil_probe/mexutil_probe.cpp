// Test-only probe of the MEX helpers:
//   A = mexutil_probe('create', class, dims [, real])  zero-filled output, complex
//                                                   unless real is given and true
//   mexutil_probe('addone', X)                adds 1 to every real part of X in place
#include <cstring>
#include <vector>

#include "Output.h"
#include "mexutil.h"

namespace {

void create(int nlhs, mxArray* plhs[], const mxArray* cls_arg, const mxArray* dims_arg, bool real) {
  const double* d = mxGetPr(dims_arg);
  std::vector<mwSize> dims(d, d + mxGetNumberOfElements(dims_arg));
  char cls[16] = {0};
  mxGetString(cls_arg, cls, sizeof cls);
  const mxClassID id = std::strcmp(cls, "double") == 0 ? mxDOUBLE_CLASS : mxSINGLE_CLASS;
  if (nlhs >= 0) plhs[0] = mexutil::create_output(dims, id, real ? mxREAL : mxCOMPLEX);
}

template <typename T>
void add_one(const mxArray* x) {
  T* p = mexutil::data<T>(x);
  const std::size_t stride = mxIsComplex(x) ? 2 : 1;
  for (std::size_t i = 0; i < mxGetNumberOfElements(x); ++i) p[i * stride] += 1;
}

}  // namespace

void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  char mode[16] = {0};
  if (nrhs < 2 || !mxIsChar(prhs[0])) mexutil::fail("Usage: mexutil_probe(mode, ...).");
  mxGetString(prhs[0], mode, sizeof mode);
  if (std::strcmp(mode, "create") == 0 && (nrhs == 3 || nrhs == 4)) {
    create(nlhs, plhs, prhs[1], prhs[2], nrhs == 4 && mxIsLogicalScalarTrue(prhs[3]));
  } else if (std::strcmp(mode, "addone") == 0 && mexutil::is_class(prhs[1], "single")) {
    add_one<float>(prhs[1]);
  } else if (std::strcmp(mode, "addone") == 0 && mexutil::is_class(prhs[1], "double")) {
    add_one<double>(prhs[1]);
  } else {
    mexutil::fail("Unknown probe.");
  }
}
