// Products over dimension vectors and rounding to integers.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace BasicMath {

// Product of all entries of v, accumulated in R; 1 for an empty vector.
template <typename T, typename R>
R prod(std::vector<T> v) {
  R p = 1;
  for (const T& x : v) p *= static_cast<R>(x);
  return p;
}

// Product of the entries from start to the end; 1 when start is negative or not
// below the size (the comparison is unsigned after sign extension).
template <typename T, typename R>
R prod(std::vector<T> v, int32_t start) {
  R p = 1;
  const std::size_t first = static_cast<std::size_t>(static_cast<int64_t>(start));
  for (std::size_t i = first; i < v.size(); ++i) p *= static_cast<R>(v[i]);
  return p;
}

// Product of the entries first..last inclusive; an index at or beyond the size,
// or below 0, contributes 1, so the first three dimensions of a shorter vector
// can be asked for.
template <typename T, typename R>
R prod(std::vector<T> v, int32_t first, int32_t last) {
  R p = 1;
  for (int64_t i = first; i <= last; ++i) {
    if (i >= 0 && static_cast<std::size_t>(i) < v.size()) p *= static_cast<R>(v[i]);
  }
  return p;
}

// Nearest integer, halves away from zero, computed on the double value of x
// (so the largest single below 0.5 gives 0). NaN gives 0; values beyond the
// range of R saturate at its limits.
template <typename T, typename R>
R round(T x) {
  double v = static_cast<double>(x);
  if (std::isnan(v)) return 0;
  const bool negative = v < 0;
  if (negative) v = -v;
  double whole;
  const double frac = std::modf(v, &whole);
  if (frac >= 0.5) whole += 1.0;
  constexpr double kMax = static_cast<double>(std::numeric_limits<R>::max());
  if (whole >= kMax) return negative ? std::numeric_limits<R>::min() : std::numeric_limits<R>::max();
  const R r = static_cast<R>(whole);
  return negative ? static_cast<R>(-r) : r;
}

}  // namespace BasicMath
