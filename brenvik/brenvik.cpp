// brenvik(data, strength, sampled): tapers single-precision k-space in place
// with a separable raised-cosine window over its first three axes.
#include <cmath>
#include <cstdint>
#include <vector>

#include "BrenvikObj.h"
#include "Checks.h"
#include "Views.h"
#include "mexutil.h"

namespace {

constexpr mwSize kAxes = 3;

// The real parts of the three values of a 1-by-3 double input.
std::vector<double> three_values(const mxArray* a) {
  return {mexutil::real_at(a, 0), mexutil::real_at(a, 1), mexutil::real_at(a, 2)};
}

}  // namespace

void mexFunction(int nlhs, mxArray* /*plhs*/[], int nrhs, const mxArray* prhs[]) {
  if (nrhs < 1) mexutil::fail("There must be at least one input.");
  if (nrhs > 3) mexutil::fail("Too many input arguments.");
  const mxArray* data = prhs[0];
  if (!mexutil::is_class(data, "single")) mexutil::fail("The data must be of type single.");

  const std::vector<uint32_t> dims = mexutil::dims_u32(data, "The data");
  std::vector<float> strength{0.5f, 0.5f, 0.5f};
  std::vector<int32_t> sampled{static_cast<int32_t>(dims[0]), static_cast<int32_t>(dims[1]),
                               dims.size() > 2 ? static_cast<int32_t>(dims[2]) : 1};

  if (nrhs >= 2 && !mexutil::is_empty(prhs[1])) {
    mexutil::require_full_double({{prhs[1], "The filter strength"}}, " must be of type double.");
    if (!mexutil::is_row_of(prhs[1], kAxes)) mexutil::fail("The filter strength must be a row vector with 3 elements");
    const std::vector<double> v = three_values(prhs[1]);
    for (int k = 0; k < 3; ++k) {
      // A NaN strength would turn the data, overwritten in place, into NaN.
      if (std::isnan(v[k])) mexutil::fail("The filter strength must not be NaN.");
      strength[k] = static_cast<float>(v[k]);
    }
  }
  if (nrhs >= 3 && !mexutil::is_empty(prhs[2])) {
    mexutil::require_full_double({{prhs[2], "The sampled size"}}, " must be of type double.");
    if (!mexutil::is_row_of(prhs[2], kAxes)) mexutil::fail("The sampled size must be a row vector with 3 elements");
    const std::vector<double> v = three_values(prhs[2]);
    for (int k = 0; k < 3; ++k) {
      // Values from -1 to 0 (exclusive) truncate to a size of 0 and pass.
      if (!(v[k] > -1.0 && v[k] < mexutil::kInt32Max + 1.0)) {
        mexutil::fail("The sampled size must be between 0 and 2147483647.");
      }
      sampled[k] = static_cast<int32_t>(v[k]);
    }
  }

  // Refused before the data is written: the host would fail on the missing
  // output after it, with the data already tapered.
  if (nlhs > 0) mexutil::fail("The taper works in place; its output is undefined.");

  // Empty data has nothing to weight; the windows would still span its first axes.
  if (mxGetNumberOfElements(data) == 0) return;
  mexutil::run_guarded([&] {
    BrenvikObj obj(dims, strength, sampled);
    mexutil::with_parts<float>(data, [&](auto re, auto im) { obj.Perform(re, im); });
  });
}
