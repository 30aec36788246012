// One-dimensional interpolation of many series sampled at the same positions:
// nearest, linear and shape-preserving piecewise cubic Hermite (pchip), with or
// without extrapolation from the end intervals. Samples and results are read
// and written through views (a pointer, or a Strided view of interleaved
// complex storage), one per part; an absent part is a null view.
#pragma once

#include <cassert>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

enum interpolation_method_enum : int32_t { interp1_nearest = 1, interp1_linear = 2, interp1_cubic = 3 };

namespace Interp1 {

// Why interp1 wrote nothing; the outputs then keep their contents.
enum class Fault {
  none,                  // the results are written
  empty,                 // nx or ny is 0: there is nothing to interpolate
  no_output,             // neither output part is given
  unknown_layout,        // series_layout is neither 0 nor 1
  decreasing_positions,  // x decreases somewhere
};

// Keeps a parameter out of template deduction, so the imaginary part may be
// passed as nullptr or {} and takes the type of the real part.
template <typename V>
struct SameAs {
  using type = V;
};
template <typename V>
using same_as_t = typename SameAs<V>::type;

// Interior slope at the joint of two intervals (widths h1, h2, secants s1, s2):
// the weighted harmonic mean of the secants when they have the same sign, else 0.
// Both rules are selects rather than branches: the loops over series carry no
// data-dependent jumps.
template <typename T, typename U>
U get_pchip_slopes(T h1, T h2, U s1, U s2) {
  const U w1 = static_cast<U>(2 * h2 + h1);
  const U w2 = static_cast<U>(h2 + 2 * h1);
  const U mean = U(1) / ((w1 / s1 + w2 / s2) / (w1 + w2));
  return s1 * s2 > 0 ? mean : U(0);
}

// End slope from the end interval (width h1, secant s1) and its neighbour (h2,
// s2): the three-point estimate, set to 0 when it opposes s1 and limited to
// 3*s1 when the secants change sign.
template <typename T, typename U>
U get_pchip_end(T h1, T h2, U s1, U s2) {
  const U e = (static_cast<U>(2 * h1 + h2) * s1 - static_cast<U>(h1) * s2) / static_cast<U>(h1 + h2);
  const U limit = 3 * s1;
  const U limited = s1 * s2 < 0 && std::abs(e) > std::abs(limit) ? limit : e;
  return e * s1 < 0 ? U(0) : limited;
}

// Nearest sample of the interval: y[i1] when d/h < 0.5, else y[i2] (the later
// sample also for the undefined ratio of a zero-width interval).
template <typename YView, typename OutView, typename T>
void nearest_interpolation(YView y, OutView out, T h, T d, std::ptrdiff_t i1, std::ptrdiff_t i2, std::ptrdiff_t o) {
  const T r = d / h;
  out[o] = r < T(0.5) ? y[i1] : y[i2];
}

// The interval's line through y[i1] and y[i2], evaluated at offset d from its start.
template <typename YView, typename OutView, typename T>
void linear_interpolation(YView y, OutView out, T h, T d, std::ptrdiff_t i1, std::ptrdiff_t i2, std::ptrdiff_t o) {
  const auto y1 = y[i1];
  out[o] = y1 + ((y[i2] - y1) / h) * d;
}

// The pchip polynomial of interval i (width h, neighbours hp left and hn right,
// 0 where absent) at offset d. i0..i3 index the samples at x[i-1] .. x[i+2];
// i0 is read only when i >= 1 and i3 only when i + 2 < nx. With two positions
// the polynomial is the interval's line.
template <typename YView, typename OutView, typename T>
void cubic_interpolation(YView y, OutView out, T hp, T h, T hn, T d, int32_t i, int32_t nx, std::ptrdiff_t i0,
                         std::ptrdiff_t i1, std::ptrdiff_t i2, std::ptrdiff_t i3, std::ptrdiff_t o) {
  using U = std::remove_cv_t<std::remove_reference_t<decltype(y[0])>>;
  assert(i >= 0 && i + 1 < nx);
  const bool has_left = i >= 1;
  const bool has_right = i + 2 < nx;
  // Missing neighbours read the interval's own samples instead, so every load
  // is in range and the secants they give are discarded below.
  const U y0 = y[has_left ? i0 : i1];
  const U y1 = y[i1];
  const U y2 = y[i2];
  const U y3 = y[has_right ? i3 : i2];
  const U delta = static_cast<U>((y2 - y1) / h);
  const U delta_p = static_cast<U>((y1 - y0) / hp);
  const U delta_n = static_cast<U>((y3 - y2) / hn);
  const U m2_end = has_left ? get_pchip_end(h, hp, delta, delta_p) : delta;
  const U m1_end = has_right ? get_pchip_end(h, hn, delta, delta_n) : delta;
  const U m2 = has_right ? get_pchip_slopes(h, hn, delta, delta_n) : m2_end;
  const U m1 = has_left ? get_pchip_slopes(hp, h, delta_p, delta) : m1_end;
  const U c = (3 * delta - 2 * m1 - m2) / h;
  const U b = (m1 - 2 * delta + m2) / (h * h);
  const U s = static_cast<U>(d);
  out[o] = y1 + s * m1 + c * s * s + b * s * s * s;
}

namespace detail {

// Results (or query-by-position comparisons) below this count are computed on
// the calling thread: the start-up and barrier of a parallel region cost more
// than such work, and far more when other processes hold the cores.
constexpr std::ptrdiff_t kParallelWork = std::ptrdiff_t{1} << 16;

// Geometry of every query, shared by all series: interval index (-1 for none),
// offset from the interval's start, and the widths of the interval and of its
// left and right neighbours (0 where absent).
template <typename T>
struct QueryGeometry {
  std::vector<int32_t> i;
  std::vector<T> d, h, hp, hn;
  explicit QueryGeometry(std::size_t n) : i(n), d(n), h(n), hp(n), hn(n) {}
};

template <typename T>
void locate(const T* x, const T* xi, int32_t nx, int32_t nxi, bool allow_extrapolation, QueryGeometry<T>& g) {
  const bool parallel = static_cast<std::ptrdiff_t>(nx) * nxi >= kParallelWork;
#pragma omp parallel for schedule(static) if (parallel)
  for (int32_t q = 0; q < nxi; ++q) {
    const T v = xi[q];
    int32_t i = -1;
    for (int32_t k = 0; k + 1 < nx; ++k) {
      if (x[k] <= v && v <= x[k + 1]) {
        i = k;
        break;
      }
    }
    if (i < 0 && allow_extrapolation && nx >= 2) i = x[0] > v ? 0 : nx - 2;
    g.i[q] = i;
    if (i < 0) continue;
    g.d[q] = v - x[i];
    g.h[q] = x[i + 1] - x[i];
    g.hp[q] = i >= 1 ? x[i] - x[i - 1] : T(0);
    g.hn[q] = i + 2 < nx ? x[i + 2] - x[i + 1] : T(0);
  }
}

// Series per block in the position-contiguous layout, where the inner loop runs
// over neighbouring series that share one query's geometry.
constexpr int32_t kSeriesBlock = 256;

// Calls kernel(q, i1, yk, o) for every result whose query has an interval: i1
// indexes the sample at the interval's start, yk is the step to the next
// position's sample and o indexes the result. Blocks of series are split over
// the team in static blocks, so every result is written by exactly one thread.
template <int32_t SeriesLayout, typename T, typename Kernel>
void each_result(const QueryGeometry<T>& g, int32_t nx, int32_t ny, int32_t nxi, Kernel kernel) {
  constexpr int32_t kBlock = SeriesLayout == 1 ? 1 : kSeriesBlock;
  const int32_t nblocks = static_cast<int32_t>((static_cast<int64_t>(ny) + kBlock - 1) / kBlock);
  const bool parallel = static_cast<std::ptrdiff_t>(ny) * nxi >= kParallelWork;
#pragma omp parallel for schedule(static) if (parallel)
  for (int32_t b = 0; b < nblocks; ++b) {
    if constexpr (SeriesLayout == 1) {
      const std::ptrdiff_t ybase = static_cast<std::ptrdiff_t>(b) * nx;
      const std::ptrdiff_t obase = static_cast<std::ptrdiff_t>(b) * nxi;
      for (int32_t q = 0; q < nxi; ++q) {
        const int32_t i = g.i[q];
        if (i >= 0) kernel(q, ybase + i, 1, obase + q);
      }
    } else {
      const int32_t s0 = b * kBlock;
      const int32_t s1 = ny - s0 < kBlock ? ny : s0 + kBlock;
      for (int32_t q = 0; q < nxi; ++q) {
        const int32_t i = g.i[q];
        if (i < 0) continue;
        const std::ptrdiff_t row = static_cast<std::ptrdiff_t>(i) * ny;
        const std::ptrdiff_t orow = static_cast<std::ptrdiff_t>(q) * ny;
        for (int32_t s = s0; s < s1; ++s) kernel(q, row + s, ny, orow + s);
      }
    }
  }
}

// One part (real or imaginary) of every result, by the method's rule; a method
// other than the three writes nothing.
template <int32_t SeriesLayout, typename T, typename YView, typename OutView>
void part_values(interpolation_method_enum method, const QueryGeometry<T>& g, int32_t nx, int32_t ny, int32_t nxi,
                 YView y, OutView out) {
  switch (method) {
    case interp1_nearest:
      each_result<SeriesLayout>(g, nx, ny, nxi, [&](int32_t q, std::ptrdiff_t i1, std::ptrdiff_t yk, std::ptrdiff_t o) {
        nearest_interpolation(y, out, g.h[q], g.d[q], i1, i1 + yk, o);
      });
      break;
    case interp1_linear:
      each_result<SeriesLayout>(g, nx, ny, nxi, [&](int32_t q, std::ptrdiff_t i1, std::ptrdiff_t yk, std::ptrdiff_t o) {
        linear_interpolation(y, out, g.h[q], g.d[q], i1, i1 + yk, o);
      });
      break;
    case interp1_cubic:
      each_result<SeriesLayout>(g, nx, ny, nxi, [&](int32_t q, std::ptrdiff_t i1, std::ptrdiff_t yk, std::ptrdiff_t o) {
        cubic_interpolation(y, out, g.hp[q], g.h[q], g.hn[q], g.d[q], g.i[q], nx, i1 - yk, i1, i1 + yk, i1 + 2 * yk, o);
      });
      break;
    default: break;
  }
}

template <int32_t SeriesLayout, typename T, typename YView, typename OutView>
void values(interpolation_method_enum method, const QueryGeometry<T>& g, int32_t nx, int32_t ny, int32_t nxi,
            YView y_re, YView y_im, OutView out_re, OutView out_im) {
  if (y_re && out_re) part_values<SeriesLayout>(method, g, nx, ny, nxi, y_re, out_re);
  if (y_im && out_im) part_values<SeriesLayout>(method, g, nx, ny, nxi, y_im, out_im);
}

}  // namespace detail

// Interpolates ny series, sampled at the nx non-decreasing positions x, at the
// nxi queries xi. series_layout 1: sample k of series s at y[s*nx + k], result
// q at out[s*nxi + q]; series_layout 0: y[k*ny + s] and out[q*ny + s]. A query
// outside [x[0], x[nx-1]] gets a value from the end interval only when
// allow_extrapolation is set. Returns the fault, without writing, for nx or
// ny = 0, no output, a layout other than 0 or 1, or decreasing positions;
// otherwise the first nxi*ny results of each present output are cleared and then
// written where a query has an interval and the matching sample part is present.
template <typename T, typename YView, typename OutView>
Fault interp1(const T* x, YView y_re, same_as_t<YView> y_im, const T* xi, int32_t nx, int32_t ny, int32_t nxi,
              OutView out_re, same_as_t<OutView> out_im, interpolation_method_enum method, int32_t series_layout,
              bool allow_extrapolation) {
  if (nx == 0 || ny == 0) return Fault::empty;
  if (!out_re && !out_im) return Fault::no_output;
  if (static_cast<uint32_t>(series_layout) > 1u) return Fault::unknown_layout;
  for (int32_t k = 0; k + 1 < nx; ++k) {
    if (x[k] > x[k + 1]) return Fault::decreasing_positions;
  }

  const std::ptrdiff_t count = static_cast<std::ptrdiff_t>(nxi) * ny;
  if (out_re) {
    for (std::ptrdiff_t j = 0; j < count; ++j) out_re[j] = 0;
  }
  if (out_im) {
    for (std::ptrdiff_t j = 0; j < count; ++j) out_im[j] = 0;
  }
  if (nxi < 1) return Fault::none;

  detail::QueryGeometry<T> g(static_cast<std::size_t>(nxi));
  detail::locate(x, xi, nx, nxi, allow_extrapolation, g);
  if (series_layout == 1) {
    detail::values<1>(method, g, nx, ny, nxi, y_re, y_im, out_re, out_im);
  } else {
    detail::values<0>(method, g, nx, ny, nxi, y_re, y_im, out_re, out_im);
  }
  return Fault::none;
}

}  // namespace Interp1
