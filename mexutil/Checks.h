// Input checks that several entries make in the same words: each raises the
// entry's fixed message for the first input that fails, in the order given.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "mex.h"

namespace mexutil {

// Largest value of a signed 32-bit size or index.
constexpr double kInt32Max = 2147483647.0;

// True when v is from 0 up to (not including) kInt32Max + 1, so that it
// truncates to a size that fits (false for NaN and for negative values).
inline bool fits_int32_size(double v) { return v >= 0.0 && v < kInt32Max + 1.0; }
// True when v truncates toward zero into the signed 32-bit range (false for NaN).
inline bool truncates_to_int32(double v) { return v > -kInt32Max - 2.0 && v < kInt32Max + 1.0; }

// An input by the name its messages give it; a null array is an omitted input
// and passes every check.
struct NamedInput {
  const mxArray* a;
  const char* name;
};

// Raises "<name><suffix>" for the first present input for which test is false.
void require_each(std::initializer_list<NamedInput> inputs, bool (*test)(const mxArray*), const char* suffix);

// Raises "<name> must not be sparse." when a (present) is sparse.
void require_not_sparse(const mxArray* a, const char* name);

// The class check of inputs that must be double, then kNotSparse: raises
// "<name><type_suffix>" for the first present input that is not double, else
// "<name> must not be sparse." for the first sparse one.
void require_full_double(std::initializer_list<NamedInput> inputs, const char* type_suffix);

// Suffix of the refusal of a sparse input, for every plug-in: a sparse
// array's stored values are not its elements.
constexpr const char* kNotSparse = " must not be sparse.";

// Tests for require_each. A sparse double is a double: is_double passes it,
// is_not_sparse refuses it with kNotSparse, so its message names the cause.
bool is_double(const mxArray* a);
bool is_not_sparse(const mxArray* a);
// Single arrays are never sparse.
bool is_full_single(const mxArray* a);
bool is_real(const mxArray* a);
// Two dimensions and at most 1 x 1: a scalar, or an empty 0 x 0, 1 x 0 or 0 x 1.
bool is_at_most_scalar(const mxArray* a);
bool has_elements(const mxArray* a);

// Exactly 1 x n.
bool is_row_of(const mxArray* a, mwSize n);

// The real part of element k of a full double array (interleaved when complex).
double real_at(const mxArray* a, std::size_t k);

}  // namespace mexutil
