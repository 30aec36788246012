/*
 * Predicates on host arrays, which require_each takes as function pointers to test an entry's
 * inputs in order, and a reader for single values.
 */
#include "Checks.h"

#include <string>

#include "mexutil.h"

namespace mexutil {

void require_each(std::initializer_list<NamedInput> inputs, bool (*test)(const mxArray*), const char* suffix) {
  for (const NamedInput& in : inputs) {
    // Testing in.a first keeps omitted inputs away from test, which may dereference its argument.
    if (in.a && !test(in.a)) fail((std::string(in.name) + suffix).c_str());
  }
}

bool is_full_double(const mxArray* a) { return is_full_class(a, "double"); }
bool is_full_single(const mxArray* a) { return is_full_class(a, "single"); }
bool is_real(const mxArray* a) { return !mxIsComplex(a); }

bool is_at_most_scalar(const mxArray* a) {
  const mwSize* d = mxGetDimensions(a);
  return mxGetNumberOfDimensions(a) == 2 && d[0] <= 1 && d[1] <= 1;
}

bool has_elements(const mxArray* a) { return mxGetNumberOfElements(a) > 0; }

bool is_row_of(const mxArray* a, mwSize n) {
  const mwSize* d = mxGetDimensions(a);
  return mxGetNumberOfDimensions(a) == 2 && d[0] == 1 && d[1] == n;
}

// No bounds check: k must be below the element count. For k = 2 a complex array is read at offset
// 4.
double real_at(const mxArray* a, std::size_t k) { return data<double>(a)[mxIsComplex(a) ? 2 * k : k]; }

}  // namespace mexutil
