// Mode "filter": checks, per-axis filters, the centre crop into a new complex
// single array, then the in-place weighting of the data.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "Checks.h"
#include "HomodyneFilter.h"
#include "Output.h"
#include "Strided.h"
#include "Views.h"
#include "handlers.h"
#include "mexutil.h"

namespace {

// prhs[0] is not read here; the data is prhs[1] and the kx, ky and kz ranges are prhs[2] to
// prhs[4].
constexpr int kInputs = 5;
const char* const kRangeNames[3] = {"kx", "ky", "kz"};

void fail_range_shape(int axis, const char* tail) {
  mexutil::fail((std::string("The ") + kRangeNames[axis] + tail).c_str());
}

// A present range must be a 1 x 2 or 2 x 1 array.
void check_range_shape(const mxArray* r, int axis) {
  const mwSize* d = mxGetDimensions(r);
  if (mxGetNumberOfDimensions(r) >= 3) fail_range_shape(axis, "-range must be 1 dimensional vector.");
  if (d[0] != 1 && d[1] != 1) fail_range_shape(axis, "-range coordinates must be 1 dimensional vector.");
  // The check above leaves at least one size of 1, so the other is the length: 1 x 2 and 2 x 1
  // pass, 1 x 1 and 3 x 1 fail.
  if ((d[0] == 1 && d[1] != 2) || (d[0] != 1 && d[0] != 2)) fail_range_shape(axis, "-range must be of length 2.");
}

// The crop has to run first: the weighting overwrites re and im in place, and the output must
// receive the centre samples unweighted.
template <class In>
void crop_and_weight(In re, In im, const std::array<int64_t, 3>& n, int64_t volumes,
                     const std::array<int64_t, 3>& first, const std::array<int64_t, 3>& osize, float* out,
                     const std::array<std::vector<float>, 3>& w, int32_t count) {
  crop_volumes(re, im, n, volumes, first, osize, real_part(out), imag_part(out));
  weight_volumes(re, im, n, volumes, w[0], w[1], w[2], count);
}

}  // namespace

// Gives two results: the cropped centre in plhs[0] and the weighted samples, which replace the
// contents of the input array prhs[1] itself. The argument checks therefore all come before the
// first write to the data.
void ApplyHomodyneFilter(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  if (nrhs < kInputs) mexutil::fail("There must be at least 5 inputs.");
  if (nrhs > kInputs) mexutil::fail("Too many input arguments.");
  const mxArray* data = prhs[1];
  const mxArray* const ranges[3] = {prhs[2], prhs[3], prhs[4]};

  if (!mexutil::is_class(data, "single")) mexutil::fail("Data must be of type single.");
  if (mexutil::is_empty(data)) mexutil::fail("Data cannot be empty.");
  const std::initializer_list<mexutil::NamedInput> named_ranges = {
      {ranges[0], kRangeNames[0]}, {ranges[1], kRangeNames[1]}, {ranges[2], kRangeNames[2]}};
  mexutil::require_each(named_ranges, mexutil::is_double, "-range must be of type double.");
  mexutil::require_each(named_ranges, mexutil::is_real, "-range must be real valued.");
  mexutil::require_each(named_ranges, mexutil::is_not_sparse, "-range must not be sparse.");
  for (int a = 0; a < 3; ++a) {
    if (!mexutil::is_empty(ranges[a])) check_range_shape(ranges[a], a);
  }

  const std::vector<uint32_t> dims = mexutil::dims_u32(data, "Data");
  // Axes the array does not have count as length 1, so a 2-D input is handled as a single slice.
  std::array<int64_t, 3> n = {1, 1, 1};
  for (std::size_t d = 0; d < 3 && d < dims.size(); ++d) {
    if (dims[d] > mexutil::kInt32Max) mexutil::fail("Data is too large.");
    n[d] = dims[d];
  }

  // Data without elements needs only the crop pairs, not the weights.
  const bool has_elements = n[0] * n[1] * n[2] != 0;
  std::array<std::vector<float>, 3> weights;
  std::array<int64_t, 3> first{}, osize{};
  int32_t count = 0;
  // The loop stops at the first axis whose range falls outside, and the error is raised only after
  // the guarded block has ended.
  int outside_axis = -1;
  mexutil::run_guarded([&] {
    for (int a = 0; a < 3 && outside_axis < 0; ++a) {
      // Ones are the neutral factor: an axis with an absent, nearly symmetric or rejected range
      // keeps them, since weights are written only on acceptance.
      if (has_elements) weights[a].assign(static_cast<std::size_t>(n[a]), 1.0f);
      const double* r = mexutil::is_empty(ranges[a]) ? nullptr : mexutil::data<double>(ranges[a]);
      int32_t pair[2] = {0, 0};
      const FilterStatus status =
          homodyne_axis_filter(static_cast<int32_t>(n[a]), r, has_elements ? weights[a].data() : nullptr, pair);
      if (status == FilterStatus::outside) outside_axis = a;
      // Only accepted axes count, because the combined weight is later raised to 1/count; two
      // filtered axes give its square root.
      if (status == FilterStatus::accepted) ++count;
      first[a] = pair[0];
      // Both ends of the pair are inclusive: {2, 5} gives first 2 and size 4, and an unfiltered
      // axis of 8 gives {0, 7} and size 8.
      osize[a] = static_cast<int64_t>(pair[1]) - pair[0] + 1;
    }
  });
  if (outside_axis >= 0) fail_range_shape(outside_axis, "-range does not fit the data along its axis.");
  // Refused before the data is written: the host would fail on the missing output after it.
  if (nlhs > 1) mexutil::fail("The filter mode returns one output; more are undefined.");

  std::vector<mwSize> odims(dims.begin(), dims.end());
  // Sizes from the fourth dimension on stay as they are, so each input volume has its own cropped
  // volume.
  for (std::size_t d = 0; d < 3 && d < odims.size(); ++d) odims[d] = static_cast<mwSize>(osize[d]);
  plhs[0] = mexutil::create_output(odims, mxSINGLE_CLASS, mxCOMPLEX);

  int64_t volumes = 1;
  for (std::size_t d = 3; d < dims.size(); ++d) volumes *= dims[d];
  if (volumes <= 0 || !has_elements) return;

  float* out = mexutil::data<float>(plhs[0]);
  mexutil::run_guarded([&] {
    mexutil::with_parts<float>(
        data, [&](auto re, auto im) { crop_and_weight(re, im, n, volumes, first, osize, out, weights, count); });
  });
}
