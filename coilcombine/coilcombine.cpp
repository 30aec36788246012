// out = coilcombine(Data, Dim, Method): combines the channels of single-precision
// Data along dimension Dim (default 4) by root sum of squares (Method 1, the
// default) or by the phase-preserving sum of squares (Method 2).
#include <cmath>
#include <vector>

#include "Checks.h"
#include "Output.h"
#include "Views.h"
#include "mexutil.h"
#include "pcsos.h"
#include "sos.h"

namespace {

// Default channel dimension (1-based): the channel position of the acquisition order.
constexpr double kDefaultDim = 4;
constexpr double kDefaultMethod = 1;

}  // namespace

void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  if (nrhs < 1) mexutil::fail("There must be at least 1 input.");
  if (nrhs >= 4) mexutil::fail("Too many input arguments.");
  const mxArray* data = prhs[0];
  if (!mexutil::is_class(data, "single")) mexutil::fail("Data must be of type single.");

  const mexutil::NamedInput dim_in{nrhs >= 2 ? prhs[1] : nullptr, "Dim"};
  const mexutil::NamedInput method_in{nrhs >= 3 ? prhs[2] : nullptr, "Method"};
  mexutil::require_full_double({dim_in, method_in}, " must be of type double.");
  mexutil::require_each({dim_in, method_in}, mexutil::is_real, " must be real valued.");
  mexutil::require_each({dim_in, method_in}, mexutil::is_at_most_scalar, " must be a scalar.");
  // Optional inputs count by position, so a passed empty array holds no value.
  mexutil::require_each({dim_in, method_in}, mexutil::has_elements, " must not be empty.");
  const double dim = dim_in.a ? std::trunc(mexutil::real_at(dim_in.a, 0)) : kDefaultDim;
  const double method = method_in.a ? std::trunc(mexutil::real_at(method_in.a, 0)) : kDefaultMethod;

  const mwSize ndims = mxGetNumberOfDimensions(data);
  if (dim > static_cast<double>(ndims)) mexutil::fail("Dim is bigger than the number dimensions of Data");
  if (!(dim >= 1)) mexutil::fail("Dim must be bigger than 0");
  const int d = static_cast<int>(dim) - 1;

  const CoilDims dims = mexutil::dims_padded(data, "Data");
  std::vector<mwSize> out_dims(mxGetDimensions(data), mxGetDimensions(data) + ndims);
  out_dims[d] = 1;

  if (method != 1 && method != 2) mexutil::fail("Unknown Method");
  if (nlhs > 1) mexutil::fail("Too many output arguments.");

  if (method == 1) {
    plhs[0] = mexutil::create_output(out_dims, mxSINGLE_CLASS, mxREAL, mexutil::Fill::Overwritten);
    Strided<float> out{mexutil::data<float>(plhs[0])};
    mexutil::run_guarded(
        [&] { mexutil::with_parts<float>(data, [&](auto re, auto im) { sos(re, im, dims, d, out); }); });
  } else {
    plhs[0] = mexutil::create_output(out_dims, mxSINGLE_CLASS, mxCOMPLEX, mexutil::Fill::Overwritten);
    float* o = mexutil::data<float>(plhs[0]);
    mexutil::run_guarded([&] {
      mexutil::with_parts<float>(data, [&](auto re, auto im) { pcsos(re, im, dims, d, real_part(o), imag_part(o)); });
    });
  }
}
