/*
 * Wraps MEX array queries and turns failures into MATLAB errors. dims_padded bounds the number of
 * dimensions and leaves the rest to dims_folded. Each error path, that of run_guarded included,
 * ends in fail, which does not return, so no caller has to handle an error result.
 */
#include "mexutil.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

namespace mexutil {

bool is_class(const mxArray* a, const char* name) { return std::strcmp(mxGetClassName(a), name) == 0; }

bool is_full_class(const mxArray* a, const char* name) { return is_class(a, name) && !mxIsSparse(a); }

// The dimension count is tested first, so the first size is read only when there is one.
bool is_empty(const mxArray* a) { return mxGetNumberOfDimensions(a) == 0 || mxGetDimensions(a)[0] == 0; }

void fail(const char* msg) {
  mexErrMsgTxt(msg);
  // mexErrMsgTxt does not return; this keeps [[noreturn]] honest for the compiler.
  std::abort();
}

std::vector<uint32_t> dims_u32(const mxArray* a, const char* name) {
  const mwSize n = mxGetNumberOfDimensions(a);
  const mwSize* d = mxGetDimensions(a);
  std::vector<uint32_t> out(n);
  for (mwSize i = 0; i < n; ++i) {
    if (d[i] > UINT32_MAX) {
      fail((std::string(name) + " is too large.").c_str());
    }
    out[i] = static_cast<uint32_t>(d[i]);
  }
  return out;
}

std::array<uint32_t, kPaddedDims> dims_padded(const mxArray* a, const char* name) {
  if (static_cast<std::size_t>(mxGetNumberOfDimensions(a)) > kPaddedDims) {
    fail((std::string(name) + " has more than 13 dimensions.").c_str());
  }
  return dims_folded(a, (std::string(name) + " is too large.").c_str());
}

std::array<uint32_t, kPaddedDims> dims_folded(const mxArray* a, const char* too_large) {
  const std::size_t n = mxGetNumberOfDimensions(a);
  const mwSize* d = mxGetDimensions(a);
  std::array<uint32_t, kPaddedDims> out;
  out.fill(1);
  for (std::size_t k = 0; k < n; ++k) {
    // Sizes from index 12 on share the last slot: with 14 dimensions ending in 3 and 4, out[12]
    // becomes 3 and then 12.
    const std::size_t at = std::min(k, kPaddedDims - 1);
    // In double, where no product of a 32-bit entry and a size overflows.
    const double v = static_cast<double>(out[at]) * static_cast<double>(d[k]);
    // Tested before the cast, because converting a double beyond the 32-bit range is undefined.
    if (v > static_cast<double>(UINT32_MAX)) fail(too_large);
    out[at] = static_cast<uint32_t>(v);
  }
  return out;
}

void run_guarded(const std::function<void()>& core, const char* unknown_failure) {
  // Holds a copy of the text, since a caught object may be gone once its handler ends and fail
  // reads the text after that.
  std::string failure;
  try {
    core();
  } catch (const std::bad_alloc&) {
    failure = "Out of memory.";
  } catch (const std::string& s) {
    failure = s;
  } catch (const char* s) {
    failure = s;
  } catch (...) {
    failure = unknown_failure;
  }
  if (!failure.empty()) {
    fail(failure.c_str());
  }
}

}  // namespace mexutil
