/*
 * Tests one-dimensional interpolation by Interp1 with nearest (1), linear (2) and cubic (3)
 * methods, starting from the slope formulas and going up to whole calls. Most value tests go
 * through run(), which derives the number of series from the sample count and prefills the output
 * so that unwritten entries show. Other tests call interp1 directly to check fault codes, separate
 * or interleaved complex parts, and which outputs are written. Expected numbers are mostly worked
 * by hand; the thread and complex tests instead compare two runs exactly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>
#include <random>
#include <vector>

#include "Interp1.h"
#include "Strided.h"
#include "ThreadCount.h"

namespace {

using F = std::vector<float>;
constexpr float kNan = std::numeric_limits<float>::quiet_NaN();
// Prefilled into outputs: an entry still holding it was not written.
constexpr float kSentinel = 99.0f;

// Real series through plain pointers; results come back in out (nxi*ny values).
F run(const F& x, const F& y, const F& xi, int method, int layout = 1, bool extrapolate = true) {
  const int32_t nx = static_cast<int32_t>(x.size());
  // The series count follows from the sizes, so y must hold a whole multiple of x.size() values.
  // Without positions it falls back to 1 instead of dividing by zero.
  const int32_t ny = nx > 0 ? static_cast<int32_t>(y.size()) / nx : 1;
  F out(xi.size() * ny, kSentinel);
  Interp1::interp1(x.data(), y.data(), nullptr, xi.data(), nx, ny, static_cast<int32_t>(xi.size()), out.data(), nullptr,
                   static_cast<interpolation_method_enum>(method), layout, extrapolate);
  return out;
}

// Single-precision results of a few operations on values of order 1-10.
constexpr float kTol = 1e-5f;

}  // namespace

struct SlopeCase {
  float h1, h2, s1, s2, want;
};

// The slope is (w1 + w2) / (w1/s1 + w2/s2). For widths 1, 2 and secants 1, 2 the weights are 5 and
// 4, giving 9 / (5 + 2) = 9/7. Secants of opposite sign, a zero secant or a NaN give a flat slope
// of 0, which keeps the curve from overshooting at an extremum.
TEST(Interp1Slopes, InteriorWeightedHarmonicMean) {
  // Hand-worked: w1 = 2*h2 + h1 weighs 1/s1, w2 = h2 + 2*h1 weighs 1/s2.
  const SlopeCase cases[] = {
      {1, 1, 1, 3, 1.5f}, {1, 2, 1, 2, 9.0f / 7}, {2, 1, 1, 2, 18.0f / 13}, {1, 1, -2, -2, -2},
      {1, 1, 1, -1, 0},   {1, 1, 0, 3, 0},        {1, 1, kNan, 1, 0},       {3, 1, 2, 2, 2},
  };
  for (const SlopeCase& c : cases) {
    EXPECT_NEAR(Interp1::get_pchip_slopes(c.h1, c.h2, c.s1, c.s2), c.want, kTol)
        << c.h1 << " " << c.h2 << " " << c.s1 << " " << c.s2;
  }
}

TEST(Interp1Slopes, EndThreePointWithLimits) {
  // e = ((2*h1 + h2)*s1 - h1*s2) / (h1 + h2), hand-worked per row.
  const SlopeCase cases[] = {
      {1, 1, 1, -1, 2},       // e = 2 stands: |e| <= 3
      {1, 1, 1, -10, 3},      // e = 6.5 limited to 3*s1
      {1, 1, 1, 3, 0},        // e = 0
      {1, 1, 1, 5, 0},        // e = -1 opposes s1
      {1, 1, 0, 2, -1},       // s1 = 0: e*s1 is not negative, e stands
      {2, 1, 1, 1, 1},        // equal secants give the secant
      {1, 3, -2, 1, -2.75f},  // e = (5*-2 - 1)/4, within 3*|s1|
  };
  // In the row with s1 = 0 a bound of 3*|s1| would force 0, yet -1 is expected, so the bound must
  // not be applied there.
  for (const SlopeCase& c : cases) {
    EXPECT_NEAR(Interp1::get_pchip_end(c.h1, c.h2, c.s1, c.s2), c.want, kTol)
        << c.h1 << " " << c.h2 << " " << c.s1 << " " << c.s2;
  }
}

// One rejected call: outputs set to false passes null for both result pointers, and fault is the
// code that must come back.
struct RefusalCase {
  const char* what;
  F x;
  int32_t nx, ny, layout;
  bool outputs;
  Interp1::Fault fault;
};

TEST(Interp1Refusals, OutputsKeepTheirContents) {
  using Fault = Interp1::Fault;
  const RefusalCase cases[] = {
      {"no positions", {0, 1}, 0, 2, 1, true, Fault::empty},
      {"no series", {0, 1}, 2, 0, 1, true, Fault::empty},
      {"no outputs", {0, 1}, 2, 2, 1, false, Fault::no_output},
      {"layout 2", {0, 1}, 2, 2, 2, true, Fault::unknown_layout},
      {"layout -1", {0, 1}, 2, 2, -1, true, Fault::unknown_layout},
      {"decreasing", {0, 2, 1}, 3, 2, 0, true, Fault::decreasing_positions},
  };
  // Eight values cover the largest case, 3 positions by 2 series, and the outputs exceed the 2
  // queries by 2 series a call could fill.
  const F y(8, 1.0f), yi(8, 2.0f), xi{0.5f, 0.7f};
  for (const RefusalCase& c : cases) {
    F out_re(8, kSentinel), out_im(8, kSentinel);
    // The refusal must not depend on the method, so each case runs with all three.
    for (int method = 1; method <= 3; ++method) {
      const Fault fault = Interp1::interp1(c.x.data(), y.data(), yi.data(), xi.data(), c.nx, c.ny, 2,
                                           c.outputs ? out_re.data() : nullptr, c.outputs ? out_im.data() : nullptr,
                                           static_cast<interpolation_method_enum>(method), c.layout, true);
      EXPECT_EQ(fault, c.fault) << c.what;
      EXPECT_EQ(out_re, F(8, kSentinel)) << c.what;
      EXPECT_EQ(out_im, F(8, kSentinel)) << c.what;
    }
  }
}

// Equal neighbours do not decrease, and a call without queries has written all it has.
TEST(Interp1Refusals, RepeatedPositionsAndNoQueriesAreNoFault) {
  // The query at 0.5 lies in the first interval, away from the repeated position, so the linear
  // result is plainly 0.5.
  const F x{0, 1, 1, 2}, y{0, 1, 2, 3}, xi{0.5f};
  F out(1, kSentinel);
  EXPECT_EQ(
      Interp1::interp1(x.data(), y.data(), nullptr, xi.data(), 4, 1, 1, out.data(), nullptr, interp1_linear, 1, true),
      Interp1::Fault::none);
  EXPECT_EQ(out[0], 0.5f);
  EXPECT_EQ(
      Interp1::interp1(x.data(), y.data(), nullptr, xi.data(), 4, 1, 0, out.data(), nullptr, interp1_linear, 1, true),
      Interp1::Fault::none);
}

// One call on a single series. A NaN in want means the result must be NaN, and extrapolate decides
// what happens to queries outside the positions.
struct ValueCase {
  const char* what;
  F x, y, xi;
  int method;
  bool extrapolate;
  F want;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ValueCase. Failures then show the case's description.
void PrintTo(const ValueCase& c, std::ostream* os) { *os << c.what; }

class Interp1Values : public ::testing::TestWithParam<ValueCase> {};

TEST_P(Interp1Values, HandWorked) {
  const ValueCase& c = GetParam();
  const F got = run(c.x, c.y, c.xi, c.method, 1, c.extrapolate);
  ASSERT_EQ(got.size(), c.want.size());
  for (std::size_t q = 0; q < got.size(); ++q) {
    // NaN compares unequal to itself and would fail any tolerance check, so it is tested on its
    // own.
    if (std::isnan(c.want[q])) {
      EXPECT_TRUE(std::isnan(got[q])) << c.what << " query " << c.xi[q];
    } else {
      EXPECT_NEAR(got[q], c.want[q], kTol * (1 + std::abs(c.want[q]))) << c.what << " query " << c.xi[q];
    }
  }
}

// The cubic is y + s*(m1 + s*(c + s*b)), with s measured from the left end of the interval. For
// the query at 3 that is 1 + 2*(1.5 + 2*(2 - 1)) = 8. Nearest goes up at a ratio of exactly one
// half: 0.99/2 stays at 10, 1/2 gives 20. In a zero-width interval the ratio is 0/0, so linear and
// cubic give NaN while nearest takes the right sample. Methods 0 and 4 expect 0 rather than the
// prefilled 99, so the output must be cleared for them.
INSTANTIATE_TEST_SUITE_P(
    Cases, Interp1Values,
    ::testing::Values(
        ValueCase{"nearest ratio below and at one half", {0, 2}, {10, 20}, {0.99f, 1, 2}, 1, false, {10, 20, 20}},
        ValueCase{"nearest extrapolates end samples", {0, 2}, {10, 20}, {-5, 7}, 1, true, {10, 20}},
        ValueCase{"linear extrapolates end lines", {0, 1}, {0, 2}, {2, -1, 0.25f}, 2, true, {4, -2, 0.5f}},
        ValueCase{"linear outside without extrapolation", {0, 1}, {0, 2}, {2, -1}, 2, false, {0, 0}},
        ValueCase{"cubic outside without extrapolation", {0, 1, 2}, {0, 1, 4}, {2.5f, -0.1f}, 3, false, {0, 0}},
        ValueCase{"single position, extrapolating", {3}, {7}, {3, 4, 2}, 2, true, {0, 0, 0}},
        ValueCase{"single position, nearest", {3}, {7}, {3, 4}, 1, false, {0, 0}},
        ValueCase{"method 0 writes nothing", {0, 1}, {0, 2}, {0.5f}, 0, true, {0}},
        ValueCase{"method 4 writes nothing", {0, 1}, {0, 2}, {0.5f}, 4, true, {0}},
        // d = 0.5: m1 = E(1,1,1,-1) = 2, m2 = S(1,1,1,-1) = 0, c = -1, b = 0.
        ValueCase{"cubic worked example", {0, 1, 2, 3}, {0, 1, 0, 1}, {0.5f}, 3, false, {0.75f}},
        // Right: m1 = S(1,1,1,3) = 1.5, m2 = E(1,1,3,1) = 4, c = 2, b = -0.5, s = 2.
        // Left: m1 = E(1,1,1,3) = 0, m2 = S(1,1,1,3) = 1.5, c = 1.5, b = -0.5, s = -1.
        ValueCase{"cubic end polynomials", {0, 1, 2}, {0, 1, 4}, {3, -1}, 3, true, {8, 2}},
        // A query equal to an interior position closes the interval to its left.
        ValueCase{"repeated position, linear", {0, 1, 1, 2}, {0, 10, 20, 30}, {1}, 2, false, {10}},
        ValueCase{"repeated position, nearest", {0, 1, 1, 2}, {0, 10, 20, 30}, {1}, 1, false, {10}},
        ValueCase{"repeated position, cubic", {0, 1, 1, 2}, {0, 10, 20, 30}, {1}, 3, false, {10}},
        ValueCase{"zero-width first interval, linear", {1, 1, 2, 3}, {5, 6, 7, 8}, {1}, 2, false, {kNan}},
        ValueCase{"zero-width first interval, cubic", {1, 1, 2, 3}, {5, 6, 7, 8}, {1}, 3, false, {kNan}},
        ValueCase{"zero-width first interval, nearest", {1, 1, 2, 3}, {5, 6, 7, 8}, {1}, 1, false, {6}},
        ValueCase{"NaN query without extrapolation", {0, 1, 2}, {1, 2, 3}, {kNan}, 2, false, {0}},
        ValueCase{"NaN query, extrapolating linear", {0, 1, 2}, {1, 2, 3}, {kNan}, 2, true, {kNan}},
        ValueCase{"NaN query, extrapolating nearest", {0, 1, 2}, {1, 2, 3}, {kNan}, 1, true, {3}},
        ValueCase{"NaN position is not a refusal", {0, kNan, 2}, {1, 2, 3}, {5}, 1, true, {3}},
        ValueCase{"cubic on two positions is the line", {0, 2}, {1, 5}, {1, 3, -1}, 3, true, {3, 7, -1}}));

// At the first position the offset is zero, so the sample must come back without rounding, whether
// or not extrapolation is on.
TEST(Interp1Values, FirstPositionGivesItsSampleExactly) {
  const F x{-1.25f, 0.5f, 0.75f, 3}, y{3.1f, -2.7f, 8.9f, 0.3f};
  for (int method = 1; method <= 3; ++method) {
    for (bool extrapolate : {false, true}) {
      EXPECT_EQ(run(x, y, {x[0]}, method, 1, extrapolate), F{y[0]}) << "method " << method;
    }
  }
}

// On a line every secant is 0.75, so the slopes equal it and the higher terms vanish, even with
// uneven spacing. The queries include both outer sides and several positions themselves.
TEST(Interp1Values, CubicReproducesLinesInsideAndOutside) {
  const F x{-2, -0.5f, 0, 1.5f, 4, 4.25f};
  F y;
  for (float v : x) y.push_back(0.75f * v - 2);
  const F xi{-3.5f, -2, -1, 0.2f, 1.5f, 3.9f, 4.25f, 6};
  const F got = run(x, y, xi, 3);
  for (std::size_t q = 0; q < xi.size(); ++q) EXPECT_NEAR(got[q], 0.75f * xi[q] - 2, kTol) << xi[q];
}

// Shape preservation: on monotone data every interpolated value lies between
// the two samples of its interval.
TEST(Interp1Values, CubicStaysWithinEachIntervalOnMonotoneData) {
  std::mt19937 rng(3);
  std::uniform_real_distribution<float> step(0.05f, 2.0f);
  F x{0}, y{0};
  for (int k = 1; k < 12; ++k) {
    x.push_back(x.back() + step(rng));
    // Every fourth step is flat, so the data is monotone but not strictly, and zero secants are
    // exercised too.
    y.push_back(y.back() + (k % 4 == 0 ? 0.0f : step(rng) * step(rng)));
  }
  F xi;
  for (int k = 0; k <= 400; ++k) xi.push_back(x.back() * k / 400.0f);
  const F got = run(x, y, xi, 3, 1, false);
  for (std::size_t q = 0; q < xi.size(); ++q) {
    // Finds the interval by the same rule as the hand-worked cases: a query equal to an interior
    // position belongs to the interval on its left. The bound on i keeps y[i + 1] valid.
    std::size_t i = 0;
    while (i + 2 < x.size() && xi[q] > x[i + 1]) ++i;
    EXPECT_GE(got[q], y[i] - kTol) << xi[q];
    EXPECT_LE(got[q], y[i + 1] + kTol) << xi[q];
  }
}

TEST(Interp1Layout, SeriesContiguousOrPositionsContiguous) {
  // Two series at x = {0, 1}: series 0 is 0 -> 1, series 1 is 10 -> 30.
  const F x{0, 1}, xi{0, 0.5f, 1};
  const F by_series{0, 1, 10, 30};    // y[s*nx + k]
  const F by_position{0, 10, 1, 30};  // y[k*ny + s]
  const F got1 = run(x, by_series, xi, 2, 1);
  const F got0 = run(x, by_position, xi, 2, 0);
  // The output follows the layout of the samples: layout 1 stores query q of series s at s*3 + q,
  // layout 0 at q*2 + s. Series 1 at query 0 is therefore element 3 in one and element 1 in the
  // other.
  EXPECT_EQ(got1, (F{0, 0.5f, 1, 10, 20, 30}));
  EXPECT_EQ(got0, (F{0, 10, 0.5f, 20, 1, 30}));
  EXPECT_EQ(got1[3], 10.0f);  // series 1, query 0
  EXPECT_EQ(got0[1], 10.0f);
}

TEST(Interp1Complex, PartsFollowTheirOwnSamples) {
  const F x{0, 1, 3, 4};
  const F xi{-1, 0.5f, 2, 3.5f, 5};
  const int32_t nx = 4, ny = 3, nxi = 5;
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> u(-5, 5);
  F re(nx * ny), im(nx * ny), interleaved;
  for (int j = 0; j < nx * ny; ++j) {
    re[j] = u(rng);
    im[j] = u(rng);
    interleaved.push_back(re[j]);
    interleaved.push_back(im[j]);
  }
  // The same random samples serve both layouts; only their grouping into series changes, and the
  // reference runs below use the same grouping.
  for (int layout : {0, 1}) {
    for (int method = 1; method <= 3; ++method) {
      F out(2 * nxi * ny, kSentinel);
      Interp1::interp1(x.data(), real_part(interleaved.data()), imag_part(interleaved.data()), xi.data(), nx, ny, nxi,
                       real_part(out.data()), imag_part(out.data()), static_cast<interpolation_method_enum>(method),
                       layout, true);
      const F want_re = run(x, re, xi, method, layout);
      const F want_im = run(x, im, xi, method, layout);
      for (int j = 0; j < nxi * ny; ++j) {
        // Exact equality: interpolating both parts together must match two separate real calls,
        // with no mixing between parts.
        EXPECT_EQ(out[2 * j], want_re[j]);
        EXPECT_EQ(out[2 * j + 1], want_im[j]);
      }
    }
  }
}

TEST(Interp1Complex, MissingPartsAreClearedOrSkipped) {
  const F x{0, 1}, y{1, 3}, xi{0.5f, 2};
  // Real samples, both outputs: the imaginary results are cleared.
  F out_re(2, kSentinel), out_im(2, kSentinel);
  Interp1::interp1(x.data(), y.data(), nullptr, xi.data(), 2, 1, 2, out_re.data(), out_im.data(), interp1_linear, 1,
                   false);
  // The query at 0.5 gives 2; the one at 2 lies outside and gives 0, as extrapolation is off.
  EXPECT_EQ(out_re, (F{2, 0}));
  EXPECT_EQ(out_im, (F{0, 0}));
  // Only an imaginary output, from samples with an imaginary part; results
  // beyond nxi*ny are left alone.
  F only_im(3, kSentinel);
  const F yi{-1, 1};
  Interp1::interp1(x.data(), y.data(), yi.data(), xi.data(), 2, 1, 2, static_cast<float*>(nullptr), only_im.data(),
                   interp1_linear, 1, true);
  // The line from -1 to 1 gives 0 at 0.5 and, extrapolated, 3 at 2.
  EXPECT_EQ(only_im, (F{0, 3, kSentinel}));
}

TEST(Interp1Threads, ResultsIndependentOfThreadCount) {
  std::mt19937 rng(5);
  std::uniform_real_distribution<float> u(0, 1);
  const int32_t nx = 40, ny = 300, nxi = 2000;  // large enough to run both loops in parallel
  F x{0}, xi(nxi), y(nx * ny);
  // Steps are at least 0.1, so the positions strictly increase and no interval has zero width.
  for (int k = 1; k < nx; ++k) x.push_back(x.back() + 0.1f + u(rng));
  // Scales the draws to about -0.1 to 1.1 of the range, so some queries fall outside on either
  // side and extrapolation is covered as well.
  for (float& v : xi) v = (u(rng) * 1.2f - 0.1f) * x.back();
  for (float& v : y) v = u(rng) * 2 - 1;
  const auto run_on = [&](int threads, int method, int layout) {
    // Lives until run has returned, so the setting covers the whole interpolation.
    const ThreadCount scope(threads);
    return run(x, y, xi, method, layout);
  };
  for (int layout : {0, 1}) {
    for (int method = 1; method <= 3; ++method) {
      // Vectors are compared element by element without tolerance; a NaN in either result would
      // also fail.
      EXPECT_EQ(run_on(1, method, layout), run_on(ThreadCount::many(), method, layout))
          << "layout " << layout << " method " << method;
    }
  }
}
