// bench_copy_probe(dst, src): copies the bytes of src into dst in place, split
// in static blocks over all threads: the memory-bandwidth limit that a pad or
// crop is measured against. Benchmark use only.
#include <cstdint>
#include <cstring>

#include <omp.h>

#include "mexutil.h"

void mexFunction(int /*nlhs*/, mxArray* /*plhs*/[], int nrhs, const mxArray* prhs[]) {
  if (nrhs != 2) mexutil::fail("Two inputs: dst, src.");
  // The element size of an interleaved complex array covers both parts.
  const std::size_t bytes = mxGetNumberOfElements(prhs[1]) * mxGetElementSize(prhs[1]);
  const std::size_t room = mxGetNumberOfElements(prhs[0]) * mxGetElementSize(prhs[0]);
  if (bytes > room) mexutil::fail("dst is smaller than src.");
  char* dst = static_cast<char*>(mxGetData(prhs[0]));
  const char* src = static_cast<const char*>(mxGetData(prhs[1]));
#pragma omp parallel
  {
    const std::size_t t = omp_get_thread_num(), nt = omp_get_num_threads();
    const std::size_t lo = bytes * t / nt, hi = bytes * (t + 1) / nt;
    std::memcpy(dst + lo, src + lo, hi - lo);
  }
}
