// The few helpers every MEX entry needs: exact class tests, the "omitted input"
// test, dimension vectors, interleaved complex access, and the guard that turns
// an escaping C++ exception into a MATLAB error.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "mex.h"

namespace mexutil {

// Number of entries of a padded dimension vector.
constexpr std::size_t kPaddedDims = 13;

// True when the class name of a is exactly name ("single", "double", ...).
bool is_class(const mxArray* a, const char* name);

// is_class for dense arrays only: a sparse array's storage is not a plain
// sequence of its elements, so code reading elements must refuse it.
bool is_full_class(const mxArray* a, const char* name);

// An omitted optional input: no dimensions, or a first dimension of 0.
bool is_empty(const mxArray* a);

// Dimensions of a as 32-bit sizes; raises "<name> is too large." when a size
// does not fit 32 bits.
std::vector<uint32_t> dims_u32(const mxArray* a, const char* name);

// Dimensions of a padded with 1 to 13 entries; raises "<name> has more than
// 13 dimensions." for more, and as dims_u32 for sizes beyond 32 bits.
std::array<uint32_t, kPaddedDims> dims_padded(const mxArray* a, const char* name);

// Dimensions of a padded with 1 to 13 entries, those from the 13th on
// multiplied into the last; raises too_large when an entry exceeds 32 bits.
std::array<uint32_t, kPaddedDims> dims_folded(const mxArray* a, const char* too_large);

// Element storage of a real array, or the interleaved (re, im) pairs of a
// complex one. Octave 7.3 refuses mxGetComplexSingles; mxGetData returns the
// same storage without a copy.
template <typename T>
T* data(const mxArray* a) {
  return static_cast<T*>(mxGetData(a));
}

// Runs a core call; std::bad_alloc becomes "Out of memory.", a thrown string or
// C string its own text, anything else unknown_failure. The MATLAB error is
// raised only after the handler has finished: a host error raised inside the
// core would be caught here, so cores never call the MEX interface's reporting.
void run_guarded(const std::function<void()>& core, const char* unknown_failure = "Internal error.");

// Raises the MATLAB error msg (the host prefixes the plug-in's name).
[[noreturn]] void fail(const char* msg);

}  // namespace mexutil
