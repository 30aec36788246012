// Small templates over std::vector: first position of a value, sorted distinct
// values (of a vector or of the elements an index list selects), sorted union,
// evenly spaced values and the coordinates of a full 3-D grid. Nothing here
// keeps state or reports errors; only the results are allocated.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <new>
#include <type_traits>
#include <vector>

namespace VectorManipulation {

// Position of the first element of v equal to value; -1 when there is none.
// The value's type is not deduced: it is the element type, so a literal works.
template <typename T>
int32_t find(const std::vector<T>& v, typename std::vector<T>::value_type value) {
  for (std::size_t i = 0; i < v.size(); ++i) {
    if (v[i] == value) return static_cast<int32_t>(i);
  }
  return -1;
}

// First i < n with p[i] == value under IEEE equality (NaN never matches, -0
// matches +0); -1 when there is none or n < 1. The value's type is not deduced.
template <typename T>
int32_t find(const T* p, std::remove_const_t<T> value, int32_t n) {
  for (int32_t i = 0; i < n; ++i) {
    if (p[i] == value) return i;
  }
  return -1;
}

// Distinct values of v, ascending.
template <typename T>
std::vector<T> unique(std::vector<T> v) {
  std::sort(v.begin(), v.end());
  v.erase(std::unique(v.begin(), v.end()), v.end());
  return v;
}

// Distinct values of the elements of v that idx selects, ascending. An index at
// or beyond the size of v selects the value 0, which is sorted and merged like
// any other.
template <typename T>
std::vector<T> unique(std::vector<T> v, std::vector<uint32_t> idx) {
  std::vector<T> picked(idx.size(), T(0));
  for (std::size_t i = 0; i < idx.size(); ++i) {
    if (idx[i] < v.size()) picked[i] = v[idx[i]];
  }
  return unique(std::move(picked));
}

// Distinct values of a and b together, ascending.
template <typename T>
std::vector<T> union_vec(std::vector<T> a, std::vector<T> b) {
  a.insert(a.end(), b.begin(), b.end());
  return unique(std::move(a));
}

namespace detail {

// b - a as a double. For integers it is taken exactly (the difference of two
// 32-bit values need not fit their type); for floating types it is rounded in
// the element type first, as the element arithmetic would.
template <typename T>
double difference(T a, T b) {
  if constexpr (std::is_integral_v<T>) {
    return static_cast<double>(b) - static_cast<double>(a);
  } else {
    return static_cast<double>(static_cast<T>(b - a));
  }
}

// The element nearest v in the way a conversion gives it: integers truncate
// toward zero (clamped to the type's range, so an accumulated overshoot cannot
// overflow), floating types round to nearest.
template <typename T>
T to_element(double v) {
  if constexpr (std::is_integral_v<T>) {
    constexpr double kLow = static_cast<double>(std::numeric_limits<T>::min());
    constexpr double kHigh = static_cast<double>(std::numeric_limits<T>::max());
    if (v <= kLow) return std::numeric_limits<T>::min();
    if (v >= kHigh) return std::numeric_limits<T>::max();
  }
  return static_cast<T>(v);
}

}  // namespace detail

// n values from a towards b: a double running value starts at a and grows by
// (b - a) / (n - 1) per element, each element being that value converted to T.
// The last element equals b only when the accumulation reaches it exactly. A
// negative n is an allocation failure.
template <typename T>
std::vector<T> linspace(T a, T b, int32_t n) {
  if (n < 0) throw std::bad_alloc();
  std::vector<T> out(static_cast<std::size_t>(n));
  const double step = n > 1 ? detail::difference(a, b) / (static_cast<double>(n) - 1.0) : 0.0;
  double value = static_cast<double>(a);
  for (T& e : out) {
    e = detail::to_element<T>(value);
    value += step;
  }
  return out;
}

// Grid coordinates of an nx x ny x nz array, first index fastest: element
// i + nx*(j + ny*k) of X, Y, Z holds x[i], y[j], z[k]. The outputs are resized
// to nx*ny*nz elements (emptied when any length is 0).
template <typename T, typename T0>
void ndgrid(const std::vector<T>& x, const std::vector<T>& y, const std::vector<T>& z, std::vector<T0>& X,
            std::vector<T0>& Y, std::vector<T0>& Z) {
  const std::size_t nx = x.size(), ny = y.size(), nz = z.size();
  const std::size_t n = nx * ny * nz;
  X.resize(n);
  Y.resize(n);
  Z.resize(n);
  std::size_t p = 0;
  for (std::size_t k = 0; k < nz; ++k) {
    for (std::size_t j = 0; j < ny; ++j) {
      for (std::size_t i = 0; i < nx; ++i, ++p) {
        X[p] = static_cast<T0>(x[i]);
        Y[p] = static_cast<T0>(y[j]);
        Z[p] = static_cast<T0>(z[k]);
      }
    }
  }
}

}  // namespace VectorManipulation
