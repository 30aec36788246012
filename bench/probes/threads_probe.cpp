// previous = bench_threads(n): sets the OpenMP thread count of later parallel
// regions started from Octave's thread (every MEX file shares the runtime) and
// returns the count before. Benchmark use only.
#include <omp.h>

#include "mexutil.h"

void mexFunction(int /*nlhs*/, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  if (nrhs != 1 || mxGetScalar(prhs[0]) < 1) mexutil::fail("One thread count of at least 1.");
  const int previous = omp_get_max_threads();
  omp_set_num_threads(static_cast<int>(mxGetScalar(prhs[0])));
  plhs[0] = mxCreateDoubleScalar(previous);
}
