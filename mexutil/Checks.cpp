/*
 * Turns yes-or-no tests of arrays into input errors: require_each runs one test over named inputs
 * and raises at the first failure, and the other require functions are calls of it.
 */
#include "Checks.h"

#include <string>

#include "mexutil.h"

namespace mexutil {

void require_each(std::initializer_list<NamedInput> inputs, bool (*test)(const mxArray*), const char* suffix) {
  for (const NamedInput& in : inputs) {
    if (in.a && !test(in.a)) fail((std::string(in.name) + suffix).c_str());
  }
}

void require_not_sparse(const mxArray* a, const char* name) { require_each({{a, name}}, is_not_sparse, kNotSparse); }

void require_full_double(std::initializer_list<NamedInput> inputs, const char* type_suffix) {
  // Every class is tested before any sparsity, so a sparse double followed by a single raises the
  // type message for the second input.
  require_each(inputs, is_double, type_suffix);
  require_each(inputs, is_not_sparse, kNotSparse);
}

bool is_double(const mxArray* a) { return is_class(a, "double"); }
bool is_not_sparse(const mxArray* a) { return !mxIsSparse(a); }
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

// k is not checked against the element count; k = 2 reads stored double 4 of a complex array.
double real_at(const mxArray* a, std::size_t k) { return data<double>(a)[mxIsComplex(a) ? 2 * k : k]; }

}  // namespace mexutil
