// Test-only access to Interp3::interp3 from Octave:
//   out = interp3_probe(V, xi, yi, zi, method [, x, y, z])
// V: single, real or complex, ny x nx x nz [x volumes...]; xi, yi, zi: real
// single column, row and slice coordinates (0-based indices without grids) of
// equal shape with at most three dimensions; method: 0 nearest, 1 trilinear,
// 2 tricubic; x, y, z: real single grids with as many elements as V. out has
// the shape of xi followed by V's volume dimensions, and V's complexity.
#include <cmath>
#include <complex>
#include <cstdint>
#include <vector>

#include "Interp3.h"
#include "Output.h"
#include "mexutil.h"

namespace {

bool real_single(const mxArray* a) { return mexutil::is_class(a, "single") && !mxIsComplex(a); }

}  // namespace

void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  (void)nlhs;
  if (nrhs != 5 && nrhs != 8) mexutil::fail("Usage: out = interp3_probe(V, xi, yi, zi, method [, x, y, z]).");
  const mxArray* V = prhs[0];
  if (!mexutil::is_class(V, "single")) mexutil::fail("V must be single.");
  // Voxel indices are signed 32-bit.
  if (mxGetNumberOfElements(V) > INT32_MAX) mexutil::fail("V must hold fewer than 2^31 elements.");
  const std::size_t npts = mxGetNumberOfElements(prhs[1]);
  for (int i = 1; i <= 3; ++i) {
    if (!real_single(prhs[i]) || mxGetNumberOfElements(prhs[i]) != npts || mxGetNumberOfDimensions(prhs[i]) > 3)
      mexutil::fail("xi, yi and zi must be real single arrays of one shape with at most three dimensions.");
  }
  if (!mxIsDouble(prhs[4]) || mxGetNumberOfElements(prhs[4]) != 1 || !(std::fabs(mxGetScalar(prhs[4])) <= 100))
    mexutil::fail("method must be a double scalar of at most 100 in magnitude.");
  const float* grid[3] = {nullptr, nullptr, nullptr};
  if (nrhs == 8) {
    for (int i = 0; i < 3; ++i) {
      if (!real_single(prhs[5 + i]) || mxGetNumberOfElements(prhs[5 + i]) != mxGetNumberOfElements(V))
        mexutil::fail("x, y and z must be real single arrays with as many elements as V.");
      grid[i] = mexutil::data<float>(prhs[5 + i]);
    }
  }
  const std::vector<uint32_t> vsize = mexutil::dims_u32(V, "V");
  std::vector<uint32_t> xisize = mexutil::dims_u32(prhs[1], "xi");
  if (vsize.size() > 3) {
    xisize.resize(3, 1);
    xisize.insert(xisize.end(), vsize.begin() + 3, vsize.end());
  }
  const std::vector<mwSize> out_dims(xisize.begin(), xisize.end());
  const bool complex = mxIsComplex(V);
  plhs[0] = mexutil::create_output(out_dims, mxSINGLE_CLASS, complex ? mxCOMPLEX : mxREAL);

  const auto method = static_cast<Interp3::InterpolationMethod>(static_cast<int32_t>(mxGetScalar(prhs[4])));
  const float* xi = mexutil::data<float>(prhs[1]);
  const float* yi = mexutil::data<float>(prhs[2]);
  const float* zi = mexutil::data<float>(prhs[3]);
  float* out = mexutil::data<float>(plhs[0]);
  const float* values = mexutil::data<float>(V);
  mexutil::run_guarded([&] {
    if (complex) {
      using Cf = std::complex<float>;
      Interp3::interp3<float, Cf>(grid[0], grid[1], grid[2], reinterpret_cast<const Cf*>(values), vsize, xi, yi, zi,
                                  xisize, method, reinterpret_cast<Cf*>(out));
    } else {
      Interp3::interp3<float, float>(grid[0], grid[1], grid[2], values, vsize, xi, yi, zi, xisize, method, out);
    }
  });
}
