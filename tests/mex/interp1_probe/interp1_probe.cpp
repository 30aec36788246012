// Test-only access to Interp1::interp1 from Octave:
//   out = interp1_probe(x, y, xi, method, layout, extrapolate)
// x (nx positions) and xi (nxi queries) are real single; y is single, real or
// complex, with ny = numel(y) / nx series. Layout 1 reads y as nx x ny and
// returns nxi x ny; layout 0 reads y as ny x nx and returns ny x nxi. Method and
// layout are passed through unchecked, so refused calls return zeros.
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "Interp1.h"
#include "Output.h"
#include "Strided.h"
#include "mexutil.h"

namespace {

int32_t count_of(std::size_t n) {
  if (n > static_cast<std::size_t>(std::numeric_limits<int32_t>::max())) mexutil::fail("Too many elements.");
  return static_cast<int32_t>(n);
}

// Scalar input as a 32-bit integer; NaN and out-of-range values give 0.
int32_t int_of(const mxArray* a) {
  const double v = mxGetScalar(a);
  return std::fabs(v) < 2147483647.0 ? static_cast<int32_t>(v) : 0;
}

bool is_real_single(const mxArray* a) { return mexutil::is_class(a, "single") && !mxIsComplex(a); }

}  // namespace

void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  (void)nlhs;
  if (nrhs != 6) mexutil::fail("Usage: interp1_probe(x, y, xi, method, layout, extrapolate).");
  if (!is_real_single(prhs[0]) || !is_real_single(prhs[2])) mexutil::fail("x and xi must be real single.");
  if (!mexutil::is_class(prhs[1], "single")) mexutil::fail("y must be single.");
  for (int k = 3; k < 6; ++k) {
    if (mxGetNumberOfElements(prhs[k]) != 1 || !(mxIsNumeric(prhs[k]) || mxIsLogical(prhs[k])))
      mexutil::fail("method, layout and extrapolate must be scalars.");
  }
  const int32_t nx = count_of(mxGetNumberOfElements(prhs[0]));
  const int32_t nxi = count_of(mxGetNumberOfElements(prhs[2]));
  const std::size_t ny_elements = mxGetNumberOfElements(prhs[1]);
  if (nx == 0 || ny_elements % static_cast<std::size_t>(nx) != 0) {
    mexutil::fail("numel(y) must be a multiple of numel(x).");
  }
  const int32_t ny = count_of(ny_elements / nx);
  const auto method = static_cast<interpolation_method_enum>(int_of(prhs[3]));
  const int32_t layout = int_of(prhs[4]);
  const bool extrapolate = mxGetScalar(prhs[5]) != 0;

  const bool cplx = mxIsComplex(prhs[1]);
  std::vector<mwSize> dims{static_cast<mwSize>(nxi), static_cast<mwSize>(ny)};
  if (layout == 0) dims = {static_cast<mwSize>(ny), static_cast<mwSize>(nxi)};
  plhs[0] = mexutil::create_output(dims, mxSINGLE_CLASS, cplx ? mxCOMPLEX : mxREAL);

  const float* x = mexutil::data<float>(prhs[0]);
  const float* xi = mexutil::data<float>(prhs[2]);
  const float* y = mexutil::data<float>(prhs[1]);
  float* out = mexutil::data<float>(plhs[0]);
  mexutil::run_guarded([&] {
    if (cplx) {
      Interp1::interp1(x, real_part(y), imag_part(y), xi, nx, ny, nxi, real_part(out), imag_part(out), method, layout,
                       extrapolate);
    } else {
      Interp1::interp1(x, y, nullptr, xi, nx, ny, nxi, out, nullptr, method, layout, extrapolate);
    }
  });
}
