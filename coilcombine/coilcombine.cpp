// out = coilcombine(Data, Dim, Method): combines the channels of single-precision
// Data along dimension Dim (default 4) by root sum of squares (Method 1, the
// default) or by the phase-preserving sum of squares (Method 2).
#include <cmath>
#include <string>
#include <vector>

#include "Output.h"
#include "mexutil.h"
#include "pcsos.h"
#include "sos.h"

namespace {

// Default channel dimension (1-based): the channel position of the acquisition order.
constexpr double kDefaultDim = 4;
constexpr double kDefaultMethod = 1;

struct Param {
  const mxArray* a;  // null when not passed
  const char* name;
};

void fail_for(const Param& p, const char* what) { mexutil::fail((std::string(p.name) + what).c_str()); }

}  // namespace

void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  if (nrhs < 1) mexutil::fail("There must be at least 1 input.");
  if (nrhs >= 4) mexutil::fail("Too many input arguments.");
  const mxArray* data = prhs[0];
  if (!mexutil::is_class(data, "single")) mexutil::fail("Data must be of type single.");

  const Param params[2] = {{nrhs >= 2 ? prhs[1] : nullptr, "Dim"}, {nrhs >= 3 ? prhs[2] : nullptr, "Method"}};
  // Sparse storage holds only the nonzeros, so it is no plain double array.
  for (const Param& p : params) {
    if (p.a && !mexutil::is_full_class(p.a, "double")) fail_for(p, " must be of type double.");
  }
  for (const Param& p : params) {
    if (p.a && mxIsComplex(p.a)) fail_for(p, " must be real valued.");
  }
  for (const Param& p : params) {
    if (!p.a) continue;
    const mwSize* d = mxGetDimensions(p.a);
    if (mxGetNumberOfDimensions(p.a) >= 3 || d[0] > 1 || d[1] > 1) fail_for(p, " must be a scalar.");
  }
  // Optional inputs count by position, so a passed empty array holds no value.
  for (const Param& p : params) {
    if (p.a && mxGetNumberOfElements(p.a) == 0) fail_for(p, " must not be empty.");
  }
  const double dim = params[0].a ? std::trunc(mexutil::data<double>(params[0].a)[0]) : kDefaultDim;
  const double method = params[1].a ? std::trunc(mexutil::data<double>(params[1].a)[0]) : kDefaultMethod;

  const mwSize ndims = mxGetNumberOfDimensions(data);
  if (dim > static_cast<double>(ndims)) mexutil::fail("Dim is bigger than the number dimensions of Data");
  if (!(dim >= 1)) mexutil::fail("Dim must be bigger than 0");
  const int d = static_cast<int>(dim) - 1;

  const CoilDims dims = mexutil::dims_padded(data, "Data");
  std::vector<mwSize> out_dims(mxGetDimensions(data), mxGetDimensions(data) + ndims);
  out_dims[d] = 1;

  if (method != 1 && method != 2) mexutil::fail("Unknown Method");
  if (nlhs > 1) mexutil::fail("Too many output arguments.");

  float* p = mexutil::data<float>(data);
  const bool complex = mxIsComplex(data);
  if (method == 1) {
    plhs[0] = mexutil::create_output(out_dims, mxSINGLE_CLASS, mxREAL, mexutil::Fill::Overwritten);
    Strided<float> out{mexutil::data<float>(plhs[0])};
    mexutil::run_guarded([&] {
      if (complex) {
        sos(real_part(p), imag_part(p), dims, d, out);
      } else {
        sos(Strided<float>{p}, Strided<float>{}, dims, d, out);
      }
    });
  } else {
    plhs[0] = mexutil::create_output(out_dims, mxSINGLE_CLASS, mxCOMPLEX, mexutil::Fill::Overwritten);
    float* o = mexutil::data<float>(plhs[0]);
    mexutil::run_guarded([&] {
      if (complex) {
        pcsos(real_part(p), imag_part(p), dims, d, real_part(o), imag_part(o));
      } else {
        pcsos(Strided<float>{p}, Strided<float>{}, dims, d, real_part(o), imag_part(o));
      }
    });
  }
}
