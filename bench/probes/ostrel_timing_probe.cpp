// [out, seconds] = ostrel_timing_probe(Data, XRes, YRes, ZRes): the copy of
// ostrel for single or double Data of three or more dimensions, with the time
// spent in OstrelObj::Perform alone. The host's output conversion takes the
// page faults that the copy did not, so subtracting a do-nothing call's time
// misstates the copy's share; this reports it directly. Benchmark use only.
#include <omp.h>

#include <vector>

#include "OstrelObj.h"
#include "Output.h"
#include "Views.h"
#include "mexutil.h"

namespace {

template <typename T>
double timed(const OstrelObj& obj, const mxArray* in, mxArray* out, const std::vector<uint32_t>& dims) {
  double seconds = 0;
  mexutil::with_in_out_parts<T, T>(in, out, [&](auto in_re, auto in_im, auto out_re, auto out_im) {
    const double t0 = omp_get_wtime();
    obj.Perform(in_re, in_im, out_re, out_im, dims);
    seconds = omp_get_wtime() - t0;
  });
  return seconds;
}

}  // namespace

void mexFunction(int /*nlhs*/, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  if (nrhs != 4 || mxGetNumberOfDimensions(prhs[0]) < 3) mexutil::fail("Data of 3 or more dimensions and 3 sizes.");
  const std::vector<uint32_t> dims = mexutil::dims_u32(prhs[0], "Data");
  const OstrelObj obj{static_cast<int32_t>(mxGetScalar(prhs[1])), static_cast<int32_t>(mxGetScalar(prhs[2])),
                      static_cast<int32_t>(mxGetScalar(prhs[3])), -1};
  std::vector<mwSize> out_dims(dims.begin(), dims.end());
  out_dims[0] = obj.XRes;
  out_dims[1] = obj.YRes;
  out_dims[2] = obj.ZRes;
  const bool is_single = mexutil::is_class(prhs[0], "single");
  plhs[0] = mexutil::create_output(out_dims, is_single ? mxSINGLE_CLASS : mxDOUBLE_CLASS,
                                   mxIsComplex(prhs[0]) ? mxCOMPLEX : mxREAL);
  const double t = is_single ? timed<float>(obj, prhs[0], plhs[0], dims) : timed<double>(obj, prhs[0], plhs[0], dims);
  plhs[1] = mxCreateDoubleScalar(t);
}
