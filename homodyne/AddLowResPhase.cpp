// Mode "multiply": checks, dimension vectors, then the in-place phase
// correction of the data by the low-resolution image.
#include <array>
#include <cstdint>
#include <limits>
#include <vector>

#include "AddLowResPhase.h"
#include "Views.h"
#include "handlers.h"
#include "mexutil.h"

namespace {

// Counts prhs[0], which this handler does not read, plus the data and the low-resolution image.
constexpr int kInputs = 3;

std::vector<uint32_t> padded(const mxArray* a, const char* name) {
  const auto d = mexutil::dims_padded(a, name);
  return std::vector<uint32_t>(d.begin(), d.end());
}

}  // namespace

void AddLowResPhase(int nlhs, mxArray* /*plhs*/[], int nrhs, const mxArray* prhs[]) {
  if (nrhs < kInputs) mexutil::fail("There must be at least 3 inputs.");
  if (nrhs > kInputs) mexutil::fail("Too many input arguments.");
  const mxArray* data = prhs[1];
  const mxArray* low = prhs[2];

  if (mexutil::is_empty(low)) mexutil::fail("The low resolution data cannot be empty.");
  if (!mexutil::is_class(data, "single")) mexutil::fail("Data must be of type single.");
  if (mexutil::is_empty(data)) mexutil::fail("Data cannot be empty.");
  if (!mexutil::is_class(low, "single")) mexutil::fail("LowRes must be of type single.");
  // The host drops trailing dimensions of 1, so 64x64x20 data with a 64x64x1 image is refused here
  // as 3 against 2.
  if (mxGetNumberOfDimensions(data) != mxGetNumberOfDimensions(low)) {
    mexutil::fail("The data must have the same number of dimensions than the low resolution data");
  }

  // The core asserts 13 entries per vector and indexes the first three directly, so both shapes
  // are padded before use.
  const std::vector<uint32_t> ddims = padded(data, "Data");
  const std::vector<uint32_t> ldims = padded(low, "LowRes");
  if (ldims[1] == 0 || ldims[2] == 0) mexutil::fail("The low resolution data cannot be empty.");
  // Volume v of the data is paired with volume v of LowRes: with 4 against 2, v = 2 would read
  // past its end. Surplus LowRes volumes are ignored.
  if (homodyne_detail::volume_count(ldims) < homodyne_detail::volume_count(ddims)) {
    mexutil::fail("LowRes must hold at least as many volumes as Data.");
  }
  // The limit is per volume, not for the whole array: 2048x1024x1024 is 2^31 elements, one too
  // many.
  if (homodyne_detail::volume_elements(ldims) > std::numeric_limits<int32_t>::max()) {
    mexutil::fail("LowRes is too large.");
  }
  // Refused before the data is written: the host would fail on the missing output after it.
  if (nlhs > 0) mexutil::fail("The multiply mode works in place; its output is undefined.");

  mexutil::run_guarded([&] {
    mexutil::with_parts<float>(data, [&](auto re, auto im) {
      // Six arguments select the template in AddLowResPhase.h, not this handler. A real array
      // arrives with a null imaginary view, which picks the loop in correct_volume.
      mexutil::with_parts<float>(low, [&](auto lre, auto lim) { AddLowResPhase(re, im, ddims, lre, lim, ldims); });
    });
  });
}
