// [o1, o2, ...] = bench_null(specs, inputs...)
// specs is a cell array with one {class, iscomplex, dims} cell per output; the
// outputs are created zero-filled as a plug-in creates them, inputs are only
// looked at (their data pointers taken), so the time is the host's share.
// With more specs than requested outputs, the first output is a cell array of
// them all (the cost of a struct of columns).
#include <string>
#include <utility>
#include <vector>

#include "Output.h"
#include "mexutil.h"

namespace {
const std::pair<const char*, mxClassID> kClasses[] = {
    {"double", mxDOUBLE_CLASS}, {"single", mxSINGLE_CLASS}, {"uint32", mxUINT32_CLASS}, {"int32", mxINT32_CLASS},
    {"uint16", mxUINT16_CLASS}, {"int16", mxINT16_CLASS},   {"uint8", mxUINT8_CLASS},   {"int8", mxINT8_CLASS},
    {"uint64", mxUINT64_CLASS}, {"int64", mxINT64_CLASS}};
}  // namespace

void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  if (nrhs < 1 || !mxIsCell(prhs[0])) mexutil::fail("The first input must be a cell array of output specs.");
  volatile const void* seen = nullptr;
  for (int i = 1; i < nrhs; ++i) seen = mxGetData(prhs[i]);
  (void)seen;
  const mwSize nout = mxGetNumberOfElements(prhs[0]);
  const bool packed = static_cast<mwSize>(nlhs > 0 ? nlhs : 1) < nout;
  mxArray* pack = packed ? mxCreateCellMatrix(1, nout) : nullptr;
  for (mwSize k = 0; k < nout && (packed || static_cast<int>(k) < (nlhs > 0 ? nlhs : 1)); ++k) {
    const mxArray* spec = mxGetCell(prhs[0], k);
    if (!spec || !mxIsCell(spec) || mxGetNumberOfElements(spec) != 3) {
      mexutil::fail("Each spec is {class, iscomplex, dims}.");
    }
    char cls[16] = {0};
    mxGetString(mxGetCell(spec, 0), cls, sizeof cls);
    const bool cplx = mxGetScalar(mxGetCell(spec, 1)) != 0;
    const mxArray* d = mxGetCell(spec, 2);
    std::vector<mwSize> dims(mxGetNumberOfElements(d));
    for (std::size_t j = 0; j < dims.size(); ++j) dims[j] = static_cast<mwSize>(mxGetPr(d)[j]);
    const std::string c = cls;
    mxClassID id = mxSINGLE_CLASS;
    for (const auto& [n, i] : kClasses) {
      if (c == n) id = i;
    }
    mxArray* out = mexutil::create_output(dims, id, cplx ? mxCOMPLEX : mxREAL);
    if (packed) {
      mxSetCell(pack, k, out);
    } else {
      plhs[k] = out;
    }
  }
  if (packed) plhs[0] = pack;
}
