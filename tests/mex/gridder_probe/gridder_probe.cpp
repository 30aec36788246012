// y = gridder_probe("bessi0", x): the gridding kernel's I0 at every element of
// the double array x, for comparison with Octave's besseli.
#include <cstring>

#include "KaiserBessel.h"
#include "mexutil.h"

void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  (void)nlhs;
  char what[16] = {0};
  if (nrhs != 2 || !mxIsChar(prhs[0]) || mxGetString(prhs[0], what, sizeof what) != 0 ||
      std::strcmp(what, "bessi0") != 0 || !mexutil::is_class(prhs[1], "double") || mxIsComplex(prhs[1])) {
    mexutil::fail("Usage: gridder_probe(\"bessi0\", real double x).");
  }
  const mwSize n = mxGetNumberOfElements(prhs[1]);
  plhs[0] = mxCreateDoubleMatrix(n, 1, mxREAL);
  const double* x = mxGetPr(prhs[1]);
  double* y = mxGetPr(plhs[0]);
  for (mwSize i = 0; i < n; ++i) y[i] = bessi0(x[i]);
}
