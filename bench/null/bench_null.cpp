// [o1, o2, ...] = bench_null(specs, inputs...)
// specs is a cell array with one {class, iscomplex, dims} cell per output; the
// outputs are created zero-filled as a plug-in creates them, inputs are only
// looked at (their data pointers taken), so the time is the host's share.
#include <string>
#include <vector>

#include "mexutil.h"

void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  if (nrhs < 1 || !mxIsCell(prhs[0])) mexutil::fail("The first input must be a cell array of output specs.");
  volatile const void* seen = nullptr;
  for (int i = 1; i < nrhs; ++i) seen = mxGetData(prhs[i]);
  (void)seen;
  const mwSize nout = mxGetNumberOfElements(prhs[0]);
  for (mwSize k = 0; k < nout && static_cast<int>(k) < (nlhs > 0 ? nlhs : 1); ++k) {
    const mxArray* spec = mxGetCell(prhs[0], k);
    if (!spec || !mxIsCell(spec) || mxGetNumberOfElements(spec) != 3) mexutil::fail("Each spec is {class, iscomplex, dims}.");
    char cls[16] = {0};
    mxGetString(mxGetCell(spec, 0), cls, sizeof cls);
    const bool cplx = mxGetScalar(mxGetCell(spec, 1)) != 0;
    const mxArray* d = mxGetCell(spec, 2);
    std::vector<mwSize> dims(mxGetNumberOfElements(d));
    for (std::size_t j = 0; j < dims.size(); ++j) dims[j] = static_cast<mwSize>(mxGetPr(d)[j]);
    mxClassID id = mxSINGLE_CLASS;
    if (std::string(cls) == "double") id = mxDOUBLE_CLASS;
    else if (std::string(cls) == "uint32") id = mxUINT32_CLASS;
    plhs[k] = mexutil::create_numeric(dims, id, cplx ? mxCOMPLEX : mxREAL);
  }
}
