// Mode "multiply": checks, dimension vectors, then the in-place phase
// correction of the data by the low-resolution image.
#include <array>
#include <cstdint>
#include <limits>
#include <vector>

#include "AddLowResPhase.h"
#include "handlers.h"
#include "mexutil.h"

namespace {

constexpr int kInputs = 3;

std::vector<uint32_t> padded(const mxArray* a, const char* name) {
  const auto d = mexutil::dims_padded(a, name);
  return std::vector<uint32_t>(d.begin(), d.end());
}

template <class DataView, class LowView>
void run(DataView re, DataView im, const std::vector<uint32_t>& ddims, LowView lre, LowView lim,
         const std::vector<uint32_t>& ldims) {
  mexutil::run_guarded([&] { AddLowResPhase(re, im, ddims, lre, lim, ldims); });
}

template <class DataView>
void run_low(DataView re, DataView im, const std::vector<uint32_t>& ddims, const mxArray* low,
             const std::vector<uint32_t>& ldims) {
  float* l = mexutil::data<float>(low);
  if (mxIsComplex(low)) {
    run(re, im, ddims, real_part(l), imag_part(l), ldims);
  } else {
    run(re, im, ddims, Strided<float>{l}, Strided<float>{}, ldims);
  }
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
  if (mxGetNumberOfDimensions(data) != mxGetNumberOfDimensions(low)) {
    mexutil::fail("The data must have the same number of dimensions than the low resolution data");
  }

  const std::vector<uint32_t> ddims = padded(data, "Data");
  const std::vector<uint32_t> ldims = padded(low, "LowRes");
  if (ldims[1] == 0 || ldims[2] == 0) mexutil::fail("The low resolution data cannot be empty.");
  if (homodyne_detail::volume_count(ldims) < homodyne_detail::volume_count(ddims)) {
    mexutil::fail("LowRes must hold at least as many volumes as Data.");
  }
  if (homodyne_detail::volume_elements(ldims) > std::numeric_limits<int32_t>::max()) {
    mexutil::fail("LowRes is too large.");
  }
  // Refused before the data is written: the host would fail on the missing output after it.
  if (nlhs > 0) mexutil::fail("The multiply mode works in place; its output is undefined.");

  float* d = mexutil::data<float>(data);
  if (mxIsComplex(data)) {
    run_low(real_part(d), imag_part(d), ddims, low, ldims);
  } else {
    run_low(Strided<float>{d}, Strided<float>{}, ddims, low, ldims);
  }
}
