// Point kernels: worked 1-D cases along each axis, independent double-precision
// references, complex against its parts, and the unrolled kernels against the
// general ones.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdint>
#include <cstring>
#include <random>
#include <type_traits>
#include <utility>
#include <vector>

#include "Interp3.h"

namespace {

using Interp3::InterpolationMethod;
using Cf = std::complex<float>;

// Loops over kMethods run a check once for each method, so a new method has to join this array as
// well as the switches in run_unrolled and run_general.
const InterpolationMethod kMethods[] = {Interp3::interp3_nearest, Interp3::interp3_linear, Interp3::interp3_bicubic};

// Single-precision results against double references on values in [-1, 1]:
// at most 64 weighted terms, each off by a few units in the last place.
constexpr double kRefTol = 1e-5;

// Extents in the order rows, columns, slices, which is also the brace order: Size{9, 10, 11} has 9
// rows. Volumes are stored with the row fastest, so voxel (r, c, s) sits at r + ny * (c + nx * s).
struct Size {
  int32_t ny, nx, nz;
  // The product is formed in int32_t, so the voxel count of one volume must fit that type.
  int32_t count() const { return ny * nx * nz; }
};

// Query coordinates with one entry per point in each vector. xi runs along the columns (nx), yi
// along the rows (ny) and zi along the slices (nz), so the first vector does not belong to the
// first field of Size. The length is read from xi alone, and the other two must match it.
struct Points {
  std::vector<float> xi, yi, zi;
  int64_t size() const { return static_cast<int64_t>(xi.size()); }
};

// A fixed seed gives the same data on each run with one standard library. The range from -1 to 1
// is what kRefTol is stated for, so widening it would call for a larger tolerance.
std::vector<float> random_values(std::size_t n, uint32_t seed) {
  std::mt19937 gen(seed);
  std::uniform_real_distribution<float> dist(-1.0f, 1.0f);
  std::vector<float> v(n);
  for (float& x : v) x = dist(gen);
  return v;
}

// Random points from two voxels before the first to two beyond the last on
// every axis, so both the border and the interior are hit.
Points random_points(const Size& d, std::size_t n, uint32_t seed) {
  std::mt19937 gen(seed);
  // The last voxel has index len - 1, so len + 1 is two voxels past it: for len = 7 the range is
  // -2 to 8 around voxels 0 to 6. The engine is captured by reference, so each call moves it on
  // and the three axes get different draws.
  auto axis = [&](int32_t len) { return std::uniform_real_distribution<float>(-2.0f, len + 1.0f)(gen); };
  Points p;
  for (std::size_t i = 0; i < n; ++i) {
    // The three draws are separate statements, which fixes their order; as arguments of one call
    // their order would be unspecified and the points could differ between compilers.
    p.xi.push_back(axis(d.nx));
    p.yi.push_back(axis(d.ny));
    p.zi.push_back(axis(d.nz));
  }
  return p;
}

// One volume through the single-volume entry, 0-based index coordinates.
template <typename U>
std::vector<U> interpolate(InterpolationMethod m, const std::vector<U>& V, const Size& d, const Points& p) {
  std::vector<U> out(p.xi.size());
  Interp3::interp3_single_vol<float, U>(nullptr, nullptr, nullptr, V.data(), d.ny, d.nx, d.nz, d.count(), p.xi.data(),
                                        p.yi.data(), p.zi.data(), p.size(), m, out.data());
  return out;
}

// Calls the kernel whose volume count N is fixed at compile time. V holds N volumes one after
// another, and out needs room for N * p.size() results, grouped by volume: those of volume v start
// at v * p.size().
template <typename U, int32_t N>
void run_unrolled(InterpolationMethod m, U* out, const U* V, const Size& d, const Points& p) {
  // There is no default branch: a method without a case would leave out untouched, and the
  // comparison would then see only its initial values.
  switch (m) {
    case Interp3::interp3_nearest:
      return Interp3::interpolate_nearest_unrolled<float, U, N>(out, V, p.xi.data(), p.yi.data(), p.zi.data(), p.size(),
                                                                d.ny, d.nx, d.nz, 1, 1, 1, 1, 1, 1);
    case Interp3::interp3_linear:
      return Interp3::interpolate_linear_unrolled<float, U, N>(out, V, p.xi.data(), p.yi.data(), p.zi.data(), p.size(),
                                                               d.ny, d.nx, d.nz, 1, 1, 1, 1, 1, 1);
    case Interp3::interp3_bicubic:
      return Interp3::interpolate_bicubic_unrolled<float, U, N>(out, V, p.xi.data(), p.yi.data(), p.zi.data(), p.size(),
                                                                d.ny, d.nx, d.nz, 1, 1, 1, 1, 1, 1);
  }
}

// Same layout of V and out as run_unrolled, but the volume count is an ordinary argument, so one
// instantiation serves any nvol, including the zero and negative counts in GeneralCounts.
template <typename U>
void run_general(InterpolationMethod m, U* out, const U* V, const Size& d, int32_t nvol, const Points& p) {
  switch (m) {
    case Interp3::interp3_nearest:
      return Interp3::interpolate_nearest<float, U>(out, V, p.xi.data(), p.yi.data(), p.zi.data(), p.size(), d.ny, d.nx,
                                                    d.nz, nvol, 1, 1, 1, 1, 1, 1);
    case Interp3::interp3_linear:
      return Interp3::interpolate_linear<float, U>(out, V, p.xi.data(), p.yi.data(), p.zi.data(), p.size(), d.ny, d.nx,
                                                   d.nz, nvol, 1, 1, 1, 1, 1, 1);
    case Interp3::interp3_bicubic:
      return Interp3::interpolate_bicubic<float, U>(out, V, p.xi.data(), p.yi.data(), p.zi.data(), p.size(), d.ny, d.nx,
                                                    d.nz, nvol, 1, 1, 1, 1, 1, 1);
  }
}

// Nearest valid index on an axis of n voxels: with n = 5, -2 becomes 0 and 7 becomes 4. The axis
// needs at least one voxel, since n = 0 would yield -1. k is 64-bit so that a far-off tap is
// compared before it is narrowed.
int32_t clamped(int64_t k, int32_t n) { return static_cast<int32_t>(k < 0 ? 0 : (k >= n ? n - 1 : k)); }

// Keys' cubic convolution kernel with a = -1/2, in its piecewise form.
double keys(double x) {
  // The kernel is even, so one sign is enough. The pieces meet at zero for x = 1 and x = 2;
  // halfway values are keys(0.5) = 0.5625 and keys(1.5) = -0.0625, the 9/16 and -1/16 used in the
  // worked cases.
  x = std::fabs(x);
  if (x <= 1) return 1.5 * x * x * x - 2.5 * x * x + 1;
  if (x < 2) return -0.5 * x * x * x + 2.5 * x * x - 4 * x + 2;
  return 0;
}

// Separable reference in double: taps at floor(q) + offsets, each tap's index
// clamped to its axis (border replicated) and weighted by weight(q - tap).
template <typename Weight>
double separable_reference(const std::vector<float>& V, const Size& d, double qc, double qr, double qs, int first,
                           int last, Weight weight) {
  // Floor, not truncation, keeps the taps right below zero: q = -0.5 gives -1, so the linear taps
  // are -1 and 0 with weight 0.5 each, and both clamp to voxel 0.
  const double fc = std::floor(qc), fr = std::floor(qr), fs = std::floor(qs);
  double sum = 0;
  for (int os = first; os <= last; ++os) {
    for (int orow = first; orow <= last; ++orow) {
      for (int oc = first; oc <= last; ++oc) {
        // The weight uses the tap's unclamped position, while the index below uses the clamped
        // one. Clamping before weighting would change the distances, and the weights at the border
        // would no longer sum to 1.
        const double w = weight(qc - (fc + oc)) * weight(qr - (fr + orow)) * weight(qs - (fs + os));
        // The row is the fastest index, then the column, then the slice, matching how the tests
        // fill V. The products are taken in 64 bits.
        const int64_t k =
            clamped(int64_t(fr) + orow, d.ny) +
            int64_t{d.ny} * (clamped(int64_t(fc) + oc, d.nx) + int64_t{d.nx} * clamped(int64_t(fs) + os, d.nz));
        sum += w * V[k];
      }
    }
  }
  return sum;
}

double linear_reference(const std::vector<float>& V, const Size& d, double qc, double qr, double qs) {
  // Taps 0 and 1 lie at most one voxel from q, so the tent 1 - |x| cannot go negative here and
  // needs no cut-off. The eight products are the trilinear weights.
  return separable_reference(V, d, qc, qr, qs, 0, 1, [](double x) { return 1 - std::fabs(x); });
}

double cubic_reference(const std::vector<float>& V, const Size& d, double qc, double qr, double qs) {
  // The four taps from -1 to 2 cover the kernel's support of two voxels on either side, giving 64
  // weighted terms in three dimensions.
  return separable_reference(V, d, qc, qr, qs, -1, 2, keys);
}

// ---- Worked 1-D cases, laid along each axis in turn ----

struct ProfileCase {
  // One worked case: the voxel values along a line, the 0-based position q on that line, which may
  // lie outside it, and the expected result.
  InterpolationMethod method;
  std::vector<float> profile;
  float q;
  float want;
};

// The fixture holds no state; it only carries the ProfileCase, so the suites for the three methods
// share one test body.
class Interp3Profile : public ::testing::TestWithParam<ProfileCase> {};

// The profile runs along one axis of a volume three voxels wide on the other
// two (every line a copy); the other coordinates sit on the middle voxel.
TEST_P(Interp3Profile, AlongEachAxis) {
  const ProfileCase c = GetParam();
  const int32_t n = static_cast<int32_t>(c.profile.size());
  for (int axis = 0; axis < 3; ++axis) {
    // Axis 0 is the row, 1 the column and 2 the slice. The tested axis takes the profile's length,
    // even when that is a single voxel.
    const Size d{axis == 0 ? n : 3, axis == 1 ? n : 3, axis == 2 ? n : 3};
    std::vector<float> V(d.count());
    for (int32_t s = 0; s < d.nz; ++s)
      for (int32_t col = 0; col < d.nx; ++col)
        for (int32_t r = 0; r < d.ny; ++r)
          V[r + d.ny * (col + d.nx * s)] = c.profile[axis == 0 ? r : axis == 1 ? col : s];
    // The braces fill xi, yi, zi, so the column axis comes first here, unlike in Size. A
    // coordinate of exactly 1 gives the middle voxel full weight and its neighbours none, so the
    // result depends on the profile alone.
    const Points p{{axis == 1 ? c.q : 1.0f}, {axis == 0 ? c.q : 1.0f}, {axis == 2 ? c.q : 1.0f}};
    EXPECT_FLOAT_EQ(interpolate(c.method, V, d, p)[0], c.want) << "axis " << axis << ", q = " << c.q;
  }
}

// Each value is ten times its index, so an expected value reads as a position. Cubic departs from
// that near the border: at q = 0.5 the taps read 0, 0, 10, 20 because index -1 clamps to 0, and
// (-0 + 9 * 0 + 9 * 10 - 20) / 16 = 4.375.
const std::vector<float> kTens{0, 10, 20, 30, 40};
const std::vector<float> kShortRamp{10, 20, 30};
// Only the tap on index 3 contributes. At q = 4.5 the taps are 3, 4, 5, 6, so the result is the
// weight at offset -1; at q = 1.5 they are 0, 1, 2, 3, so it is the weight at offset +2.
const std::vector<float> kImpulse{0, 0, 0, 1, 0, 0, 0, 0};

// Ties go to the higher index: 1.5 picks voxel 2, and 2.5 picks voxel 3, where rounding halves to
// even would pick 2. Positions outside clamp, so 4.5 would round to 5 but gives voxel 4. The
// one-voxel profile returns its value wherever q lies.
INSTANTIATE_TEST_SUITE_P(Nearest, Interp3Profile,
                         ::testing::Values(ProfileCase{Interp3::interp3_nearest, kTens, 1.5f, 20},
                                           ProfileCase{Interp3::interp3_nearest, kTens, 1.49f, 10},
                                           ProfileCase{Interp3::interp3_nearest, kTens, -0.5f, 0},
                                           ProfileCase{Interp3::interp3_nearest, kTens, -0.51f, 0},
                                           ProfileCase{Interp3::interp3_nearest, kTens, -7, 0},
                                           ProfileCase{Interp3::interp3_nearest, kTens, 4.5f, 40},
                                           ProfileCase{Interp3::interp3_nearest, kTens, 9, 40},
                                           ProfileCase{Interp3::interp3_nearest, kTens, 2.5f, 30},
                                           ProfileCase{Interp3::interp3_nearest, {7}, -3, 7},
                                           ProfileCase{Interp3::interp3_nearest, {7}, 5.7f, 7}));

// At 1.25 the result is 0.75 * 20 + 0.25 * 30 = 22.5. At 2.5 both taps clamp to the last voxel, so
// the value stays 30 and is not extrapolated to 35; at -0.5 it likewise stays 10.
INSTANTIATE_TEST_SUITE_P(Linear, Interp3Profile,
                         ::testing::Values(ProfileCase{Interp3::interp3_linear, kShortRamp, 1.25f, 22.5f},
                                           ProfileCase{Interp3::interp3_linear, kShortRamp, 2, 30},
                                           ProfileCase{Interp3::interp3_linear, kShortRamp, 2.5f, 30},
                                           ProfileCase{Interp3::interp3_linear, kShortRamp, -0.5f, 10},
                                           ProfileCase{Interp3::interp3_linear, kShortRamp, 0.5f, 15},
                                           ProfileCase{Interp3::interp3_linear, kShortRamp, 0, 10},
                                           ProfileCase{Interp3::interp3_linear, {7}, -3, 7},
                                           ProfileCase{Interp3::interp3_linear, {7}, 0.4f, 7},
                                           ProfileCase{Interp3::interp3_linear, {7}, 5.7f, 7}));

// The impulse at index 3 shows the four weights at t = 0.5 one by one:
// -1/16, 9/16, 9/16, -1/16 for the taps at offsets -1, 0, +1, +2.
INSTANTIATE_TEST_SUITE_P(Cubic, Interp3Profile,
                         ::testing::Values(ProfileCase{Interp3::interp3_bicubic, kTens, 1.5f, 15},
                                           ProfileCase{Interp3::interp3_bicubic, kTens, 2, 20},
                                           ProfileCase{Interp3::interp3_bicubic, kTens, 0.5f, 4.375f},
                                           ProfileCase{Interp3::interp3_bicubic, kTens, 6, 40},
                                           ProfileCase{Interp3::interp3_bicubic, kImpulse, 4.5f, -0.0625f},
                                           ProfileCase{Interp3::interp3_bicubic, kImpulse, 3.5f, 0.5625f},
                                           ProfileCase{Interp3::interp3_bicubic, kImpulse, 2.5f, 0.5625f},
                                           ProfileCase{Interp3::interp3_bicubic, kImpulse, 1.5f, -0.0625f},
                                           ProfileCase{Interp3::interp3_bicubic, {7}, -3, 7},
                                           ProfileCase{Interp3::interp3_bicubic, {7}, 0.4f, 7}));

// ---- Properties on random volumes ----

// Whole positions give the voxel itself, both well inside (no clamping) and
// next to the border (clamped neighbours).
TEST(Interp3Kernels, WholePositionsGiveVoxels) {
  // Three different extents make a swapped axis or stride land on another voxel.
  const Size d{7, 8, 9};
  const std::vector<float> V = random_values(d.count(), 1);
  Points p;
  // The points are generated in storage order, row fastest, so result k belongs to V[k] and the
  // two vectors can be compared whole. The comparison is exact: at a whole position the other taps
  // must have a weight of exactly zero.
  for (int32_t s = 0; s < d.nz; ++s)
    for (int32_t c = 0; c < d.nx; ++c)
      for (int32_t r = 0; r < d.ny; ++r) {
        p.xi.push_back(c);
        p.yi.push_back(r);
        p.zi.push_back(s);
      }
  for (InterpolationMethod m : kMethods) EXPECT_EQ(interpolate(m, V, d, p), V) << "method " << m;
}

// Far beyond every face the border voxel is repeated.
TEST(Interp3Kernels, BeyondTheBorderRepeatsIt) {
  const Size d{6, 7, 8};
  const std::vector<float> V = random_values(d.count(), 2);
  // A voxel of -1 stands for the last one on the axis. 12.25 is past the end of all three axes,
  // -3e7 is beyond the range where a float can hold every integer, and 1e30 fits no 64-bit
  // integer, so a kernel has to limit the coordinate before converting it.
  const struct {
    float q;
    int32_t voxel;
  } offsets[] = {{-3.5f, 0}, {-1e6f, 0}, {-3e7f, 0}, {1e30f, -1}, {12.25f, -1}};
  for (const auto& o : offsets) {
    for (int axis = 0; axis < 3; ++axis) {
      const int32_t n = axis == 0 ? d.ny : axis == 1 ? d.nx : d.nz;
      const int32_t k = o.voxel < 0 ? n - 1 : o.voxel;
      // The two axes not under test stay on column 2, row 3 and slice 4, all inside the volume; r,
      // c and s below must name the same voxel.
      Points p{{axis == 1 ? o.q : 2.0f}, {axis == 0 ? o.q : 3.0f}, {axis == 2 ? o.q : 4.0f}};
      const int32_t r = axis == 0 ? k : 3, c = axis == 1 ? k : 2, s = axis == 2 ? k : 4;
      // The expected value is read straight from V. The double reference would not do here,
      // because it casts the floor to int64_t, which cannot hold 1e30.
      const float want = V[r + d.ny * (c + d.nx * s)];
      EXPECT_EQ(interpolate(Interp3::interp3_nearest, V, d, p)[0], want);
      EXPECT_EQ(interpolate(Interp3::interp3_linear, V, d, p)[0], want);
      // All four taps along the tested axis read the same voxel, but rounding in the weighted sum
      // may leave the result slightly off, so cubic gets a tolerance where the other two methods
      // must be exact.
      EXPECT_NEAR(interpolate(Interp3::interp3_bicubic, V, d, p)[0], want, 1e-6) << "axis " << axis << " q " << o.q;
    }
  }
}

TEST(Interp3Kernels, MatchDoubleReferences) {
  // The first size has a real interior. The other two have axes of one, two and three voxels,
  // shorter than the four cubic taps, so clamping acts at both ends at once.
  for (const Size d : {Size{9, 10, 11}, Size{1, 5, 3}, Size{4, 2, 1}}) {
    const std::vector<float> V = random_values(d.count(), 3);
    const Points p = random_points(d, 2000, 4);
    const std::vector<float> lin = interpolate(Interp3::interp3_linear, V, d, p);
    const std::vector<float> cub = interpolate(Interp3::interp3_bicubic, V, d, p);
    for (int64_t i = 0; i < p.size(); ++i) {
      // The float coordinates widen to double exactly, so kernel and reference work on the same
      // positions and differ only in their arithmetic.
      EXPECT_NEAR(lin[i], linear_reference(V, d, p.xi[i], p.yi[i], p.zi[i]), kRefTol) << "point " << i;
      EXPECT_NEAR(cub[i], cubic_reference(V, d, p.xi[i], p.yi[i], p.zi[i]), kRefTol) << "point " << i;
    }
  }
}

// Data linear in row, column and slice: trilinear reproduces it inside the
// volume, tricubic wherever all 4 x 4 x 4 taps lie inside (one voxel from the border).
TEST(Interp3Kernels, ReproduceLinearData) {
  const Size d{10, 12, 9};
  std::vector<float> V(d.count());
  // The slopes differ per axis, so exchanging two axes changes the result. At whole indices the
  // values are multiples of 0.25 between -10.75 and 23.5, which float stores exactly, so the input
  // adds no error of its own.
  auto plane = [](double r, double c, double s) { return 3.0 + 0.5 * r - 1.25 * c + 2.0 * s; };
  for (int32_t s = 0; s < d.nz; ++s)
    for (int32_t c = 0; c < d.nx; ++c)
      for (int32_t r = 0; r < d.ny; ++r) V[r + d.ny * (c + d.nx * s)] = static_cast<float>(plane(r, c, s));
  std::mt19937 gen(5);
  // Positions run from margin to n - 1 - margin. With n = 9 and margin 1 that is 1 to 7: at 6.5
  // the cubic taps are 5, 6, 7, 8, all inside. A smaller margin would let clamped taps bend the
  // plane.
  auto inside = [&](int32_t n, float margin) {
    return std::uniform_real_distribution<float>(margin, n - 1 - margin)(gen);
  };
  for (const auto& [method, margin] :
       {std::pair{Interp3::interp3_linear, 0.0f}, std::pair{Interp3::interp3_bicubic, 1.0f}}) {
    Points p;
    for (int i = 0; i < 2000; ++i) {
      p.xi.push_back(inside(d.nx, margin));
      p.yi.push_back(inside(d.ny, margin));
      p.zi.push_back(inside(d.nz, margin));
    }
    const std::vector<float> got = interpolate(method, V, d, p);
    // Values up to ~25 in single precision.
    for (int64_t i = 0; i < p.size(); ++i)
      EXPECT_NEAR(got[i], plane(p.yi[i], p.xi[i], p.zi[i]), 2e-5 * 25) << "method " << method;
  }
}

// The same real weights act on both parts: bit for bit the two real results.
TEST(Interp3Kernels, ComplexIsItsPartsInterpolated) {
  const Size d{6, 9, 7};
  const std::vector<float> re = random_values(d.count(), 6), im = random_values(d.count(), 7);
  std::vector<Cf> V(d.count());
  // Real and imaginary parts come from different seeds, so swapping or mixing them would show.
  for (int32_t i = 0; i < d.count(); ++i) V[i] = {re[i], im[i]};
  const Points p = random_points(d, 1000, 8);
  for (InterpolationMethod m : kMethods) {
    const std::vector<Cf> got = interpolate(m, V, d, p);
    const std::vector<float> want_re = interpolate(m, re, d, p), want_im = interpolate(m, im, d, p);
    for (int64_t i = 0; i < p.size(); ++i) {
      // Exact equality needs the complex path to apply the same operations in the same order as
      // the real one. ASSERT stops at the first mismatch instead of reporting thousands.
      ASSERT_EQ(got[i].real(), want_re[i]) << "method " << m << " point " << i;
      ASSERT_EQ(got[i].imag(), want_im[i]) << "method " << m << " point " << i;
    }
  }
}

// ---- Unrolled against general kernels ----

template <typename U>
std::vector<U> volumes_of(const Size& d, int32_t nvol, uint32_t seed) {
  // All volumes are drawn in one run, volume v starting at v * d.count(). The cast comes first so
  // that the product is formed in std::size_t and not in int32_t.
  const std::vector<float> re = random_values(std::size_t(d.count()) * nvol, seed);
  const std::vector<float> im = random_values(std::size_t(d.count()) * nvol, seed + 1);
  std::vector<U> V(re.size());
  for (std::size_t i = 0; i < V.size(); ++i) {
    // The branch must be chosen at compile time, since assigning a pair of values in braces does
    // not compile for a plain float.
    if constexpr (std::is_same_v<U, Cf>)
      V[i] = {re[i], im[i]};
    else
      V[i] = re[i];
  }
  return V;
}

// Each unrolled kernel for N volumes, the general kernel with nvol = N and N
// one-volume calls give the same bits.
template <typename U, int32_t... N>
void check_unrolled(std::integer_sequence<int32_t, N...>) {
  const Size d{7, 6, 8};
  const Points p = random_points(d, 300, 9);
  const int64_t n = p.size();
  for (InterpolationMethod m : kMethods) {
    // The argument's type carries the count, so it can serve as a template argument inside the
    // lambda; a plain integer parameter could not. The fold below calls this once for each N in
    // the sequence.
    auto check = [&](auto count) {
      constexpr int32_t kN = decltype(count)::value;
      const std::vector<U> V = volumes_of<U>(d, kN, 10 + kN);
      std::vector<U> unrolled(n * kN), general(n * kN), single(n * kN);
      run_unrolled<U, kN>(m, unrolled.data(), V.data(), d, p);
      run_general<U>(m, general.data(), V.data(), d, kN, p);
      // Volume v is read at v * d.count() and written at v * n, so single ends up with the layout
      // of the two multi-volume results.
      for (int32_t v = 0; v < kN; ++v) run_unrolled<U, 1>(m, single.data() + v * n, V.data() + v * d.count(), d, p);
      EXPECT_EQ(unrolled, general) << "method " << m << ", " << kN << " volumes";
      EXPECT_EQ(unrolled, single) << "method " << m << ", " << kN << " volumes";
    };
    (check(Interp3::Volumes<N>{}), ...);
  }
}

TEST(Interp3Kernels, UnrolledEqualsGeneralReal) {
  check_unrolled<float>(std::integer_sequence<int32_t, 1, 2, 3, 4, 5, 6, 7, 8, 9>{});
}

TEST(Interp3Kernels, UnrolledEqualsGeneralComplex) {
  check_unrolled<Cf>(std::integer_sequence<int32_t, 1, 2, 3, 4, 5, 6, 7, 8, 9>{});
}

// The general kernels with ten volumes equal ten one-volume calls; with a count
// of 0 or below they write nothing.
TEST(Interp3Kernels, GeneralCounts) {
  const Size d{5, 6, 7};
  const Points p = random_points(d, 200, 11);
  const int64_t n = p.size();
  // Ten is one more than the largest count the unrolled comparisons above go through.
  const std::vector<float> V = volumes_of<float>(d, 10, 12);
  for (InterpolationMethod m : kMethods) {
    std::vector<float> general(n * 10), single(n * 10);
    run_general<float>(m, general.data(), V.data(), d, 10, p);
    for (int32_t v = 0; v < 10; ++v) run_unrolled<float, 1>(m, single.data() + v * n, V.data() + v * d.count(), d, p);
    EXPECT_EQ(general, single) << "method " << m;
    for (int32_t nvol : {0, -1}) {
      // The fill value 99 lies outside the data range, so even one written result would show.
      std::vector<float> out(n, 99.0f);
      run_general<float>(m, out.data(), V.data(), d, nvol, p);
      EXPECT_EQ(out, std::vector<float>(n, 99.0f)) << "method " << m << ", nvol " << nvol;
    }
  }
}

// Many volumes, several to a vector, against one-volume calls bit for bit:
// counts with and without a remainder, real and complex, and values that hold
// signed zeros, infinities and NaNs.
template <typename U>
void check_many_volumes() {
  const Size d{6, 5, 4};
  const Points p = random_points(d, 120, 13);
  const int64_t n = p.size();
  for (int32_t nvol : {16, 33}) {
    std::vector<U> V = volumes_of<U>(d, nvol, 14 + nvol);
    const float specials[] = {-0.0f, 0.0f, INFINITY, -INFINITY, NAN};
    // A step of 17 shares no factor with the 120 voxels of a volume, so the special values fall on
    // different voxels from one volume to the next instead of lining up.
    for (std::size_t k = 0; k < V.size(); k += 17) {
      const float v = specials[(k / 17) % 5];
      // The part that gets the special value alternates while the five values cycle, so after ten
      // steps each value has been in both the real and the imaginary part.
      if constexpr (std::is_same_v<U, Cf>)
        V[k] = (k / 17) % 2 ? Cf(v, V[k].imag()) : Cf(V[k].real(), v);
      else
        V[k] = v;
    }
    std::vector<U> general(n * nvol), single(n * nvol);
    run_general<U>(Interp3::interp3_linear, general.data(), V.data(), d, nvol, p);
    for (int32_t v = 0; v < nvol; ++v) {
      run_unrolled<U, 1>(Interp3::interp3_linear, single.data() + v * n, V.data() + v * d.count(), d, p);
    }
    // Bytes are compared because == would fail on matching NaNs and would accept -0.0 in place of
    // 0.0.
    EXPECT_EQ(std::memcmp(general.data(), single.data(), general.size() * sizeof(U)), 0) << nvol << " volumes";
  }
}

TEST(Interp3Kernels, ManyVolumesBitForBitReal) { check_many_volumes<float>(); }

TEST(Interp3Kernels, ManyVolumesBitForBitComplex) { check_many_volumes<Cf>(); }

}  // namespace
