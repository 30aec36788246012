/*
 * Exercises AddLowResPhase, which overwrites the data x with real(x conj(l)) / |l| and clears its
 * imaginary part, l being the low-resolution image brought to the data's size. Expected values
 * come from independent restatements: a double-precision trilinear sampler for resizing, a long
 * double formula for extreme magnitudes, and a single-precision formula where results must match
 * exactly. The correction works in place, so tests keep a copy of the data or work on copies. The
 * extreme-value tests first reduce the inputs to what a storage kind can hold, then run the
 * correction and compare element by element.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <complex>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "AddLowResPhase.h"
#include "ThreadCount.h"

namespace {

using Dims = std::vector<uint32_t>;
using Cf = std::complex<float>;

// Sizes not given stay 1, so {6, 5, 4, 3} describes 360 elements in 13 dimensions. The list must
// hold at most 13 entries, since the copy does not check the end of out.
Dims dims13(std::initializer_list<uint32_t> d) {
  Dims out(13, 1);
  std::copy(d.begin(), d.end(), out.begin());
  return out;
}

// The fixed seed makes a run repeatable, and tests give data and low different seeds so that their
// phases are unrelated.
std::vector<Cf> random_complex(std::size_t n, unsigned seed) {
  std::mt19937 gen(seed);
  std::normal_distribution<float> g;
  std::vector<Cf> v(n);
  for (Cf& x : v) x = {g(gen), g(gen)};
  return v;
}

// The standard lays std::complex<float> out as two adjacent floats, real first, so the vector can
// be viewed as interleaved pairs. The pointer is valid while the vector lives and is not resized.
float* fl(std::vector<Cf>& v) { return reinterpret_cast<float*>(v.data()); }

// Independent trilinear sample of one volume (sizes l) at 0-based position p,
// neighbours clamped to the volume, in double.
std::complex<double> trilinear(const Cf* vol, const uint32_t* l, const double* p) {
  int64_t base[3];
  double t[3];
  for (int a = 0; a < 3; ++a) {
    // Floor gives the lower neighbour and t the distance past it: p = 5.25 gives base 5 and t
    // 0.25, so the weights are 0.75 and 0.25.
    base[a] = static_cast<int64_t>(std::floor(p[a]));
    t[a] = p[a] - base[a];
  }
  std::complex<double> sum = 0;
  for (int corner = 0; corner < 8; ++corner) {
    double w = 1;
    int64_t idx[3];
    for (int a = 0; a < 3; ++a) {
      // Bit a of corner picks the lower or upper neighbour on axis a. Corner 5, binary 101, takes
      // the upper one on axes 0 and 2 and the lower one on axis 1.
      const int bit = (corner >> a) & 1;
      w *= bit ? t[a] : 1 - t[a];
      // At the last sample base + 1 lies outside the volume. Its weight is 0 there, but the
      // element is still read, so the index has to be clamped.
      idx[a] = std::min<int64_t>(std::max<int64_t>(base[a] + bit, 0), l[a] - 1);
    }
    // The first axis varies fastest, as in the arrays passed to AddLowResPhase.
    const Cf v = vol[idx[0] + l[0] * (idx[1] + l[1] * idx[2])];
    sum += w * std::complex<double>(v.real(), v.imag());
  }
  return sum;
}

TEST(LowResPhase, EqualSizesRemoveThePhase) {
  const Dims d = dims13({6, 5, 4, 3});
  std::vector<Cf> data = random_complex(360, 1), low = random_complex(360, 2);
  const std::vector<Cf> before = data;
  // The same call on split copies of the parts.
  std::vector<float> re(360), im(360), lre(360), lim(360);
  for (std::size_t e = 0; e < 360; ++e) {
    re[e] = data[e].real(), im[e] = data[e].imag(), lre[e] = low[e].real(), lim[e] = low[e].imag();
  }
  AddLowResPhase(Strided<float>{re.data()}, Strided<float>{im.data()}, d, Strided<float>{lre.data()},
                 Strided<float>{lim.data()}, d);
  AddLowResPhase(real_part(fl(data)), imag_part(fl(data)), d, real_part(fl(low)), imag_part(fl(low)), d);
  for (std::size_t e = 0; e < data.size(); ++e) {
    // Split and interleaved storage must agree exactly; only the comparison with the
    // double-precision value below has a tolerance.
    ASSERT_EQ(re[e], data[e].real());
    ASSERT_EQ(im[e], 0.0f);
    const std::complex<double> x(before[e].real(), before[e].imag()), l(low[e].real(), low[e].imag());
    const double want = (x * std::conj(l)).real() / std::abs(l);
    EXPECT_NEAR(data[e].real(), want, 1e-5 * (1 + std::fabs(want))) << e;
    EXPECT_EQ(data[e].imag(), 0.0f);
  }
}

TEST(LowResPhase, RealLowTakesItsSignAndDropsTheImaginaryPart) {
  const Dims d = dims13({4, 3, 2});
  std::vector<Cf> data = random_complex(24, 3);
  // With a real low, multiplying this part by a zero imaginary part would give Inf * 0 = NaN and
  // spoil element 5.
  data[5] = {2.0f, INFINITY};  // the imaginary part does not enter the result
  std::vector<float> low(24);
  // Gives -0.5, 1.5, 2.5, -3.5 and so on: both signs occur, and the 0.5 offset keeps every value
  // away from 0, where the result would be NaN.
  for (int e = 0; e < 24; ++e) low[e] = (e % 3 == 0 ? -1.0f : 1.0f) * (0.5f + e);
  const std::vector<Cf> before = data;
  AddLowResPhase(real_part(fl(data)), imag_part(fl(data)), d, Strided<float>{low.data()}, Strided<float>{}, d);
  for (int e = 0; e < 24; ++e) {
    // A real low divided by its magnitude is exactly 1 or -1, so the result can be compared
    // without a tolerance.
    EXPECT_EQ(data[e].real(), (low[e] < 0 ? -1.0f : 1.0f) * before[e].real()) << e;
    EXPECT_EQ(data[e].imag(), 0.0f);
  }
}

// The three lows cover 0 / 0, a 45 degree phase that scales 2 by 1 / sqrt(2), and a purely
// imaginary low, which leaves nothing of real data.
TEST(LowResPhase, ZeroLowGivesNaN) {
  const Dims d = dims13({3});
  std::vector<float> data = {1.0f, 2.0f, 3.0f};
  std::vector<Cf> low = {{0, 0}, {1, 1}, {0, -2}};
  AddLowResPhase(Strided<float>{data.data()}, Strided<float>{}, d, real_part(fl(low)), imag_part(fl(low)), d);
  EXPECT_TRUE(std::isnan(data[0]));
  EXPECT_NEAR(data[1], 2.0f / std::sqrt(2.0f), 1e-6);
  EXPECT_EQ(data[2], 0.0f);
}

// Storages of the data and of the low-resolution image.
enum class DataKind { kPairs, kSplit, kReal };
struct Storage {
  DataKind data;
  bool complex_low;
  const char* name;
};
// The first entry must remain complex data with a complex low, because the resampling test of
// extreme lows uses kStorages[0] for its reference.
constexpr Storage kStorages[] = {{DataKind::kPairs, true, "pairs <- pairs"}, {DataKind::kSplit, true, "split <- pairs"},
                                 {DataKind::kReal, true, "real <- pairs"},   {DataKind::kPairs, false, "pairs <- real"},
                                 {DataKind::kSplit, false, "split <- real"}, {DataKind::kReal, false, "real <- real"}};

// real(x conj(l)) / |l| in long double, whose range holds every product of
// two singles. As in Octave, an operand that storage s holds as real has no
// imaginary part to enter the products: a low of 0 gives NaN, and so does a NaN
// or Inf part unless a real operand keeps it out.
long double reference(Cf x, Cf l, const Storage& s) {
  const long double lr = l.real(), li = s.complex_low ? l.imag() : 0;
  // The cross term is left out rather than multiplied by 0, which would turn an Inf into NaN. For
  // x = 2 + i and l = 1 - Inf i, complex data gives NaN, real data gives 2 / Inf = 0, and a real
  // low gives 2.
  const long double cross = s.data != DataKind::kReal && s.complex_low ? x.imag() * li : 0;
  return (x.real() * lr + cross) / std::sqrt(lr * lr + li * li);
}

// The single-precision correction of ordinary values, as the plug-in has
// always computed it.
float single_precision(Cf x, Cf l) {
  // For x = 1 + 2i and l = 3 - 4i, m is 5 and the result 0.6 * 1 - 0.8 * 2 = -1. Callers compare
  // exactly, so regrouping these operations could change the last bit and fail the test.
  const float m = std::sqrt(l.real() * l.real() + l.imag() * l.imag());
  return (l.real() / m) * x.real() - (-l.imag() / m) * x.imag();
}

// Single precision's rounding of the factor and of the two products, relative
// to |Re x| + |Im x|, which bounds the result.
constexpr float kTol = 2 * FLT_EPSILON;

void expect_follows_formula(float got, Cf x, Cf l, const Storage& s, const std::string& where) {
  const long double want = reference(x, l, s);
  // NaN needs its own branch because a NaN difference is never within a tolerance.
  if (std::isnan(want)) {
    EXPECT_TRUE(std::isnan(got)) << where;
  } else {
    EXPECT_NEAR(got, want, kTol * (std::fabs(x.real()) + std::fabs(x.imag()))) << where;
  }
}

// The inputs as a storage holds them: a real one keeps the real parts.
void project(const Storage& s, std::vector<Cf>& data, std::vector<Cf>& low) {
  // single_precision takes no storage argument, so the dropped parts must really be 0 in the
  // values it receives.
  for (Cf& x : data) x = s.data == DataKind::kReal ? Cf(x.real()) : x;
  for (Cf& l : low) l = s.complex_low ? l : Cf(l.real());
}

// Corrects data (equal sizes, one volume) by low in storage s, checks that the
// imaginary parts are cleared, and returns the real parts.
std::vector<float> correct_in(const Storage& s, std::vector<Cf> data, std::vector<Cf> low) {
  // Both vectors arrive by value, so the in-place correction leaves the caller's inputs intact for
  // computing the expected results.
  const std::size_t n = data.size();
  const Dims d = dims13({static_cast<uint32_t>(n)});
  std::vector<float> re(n), im(n), lre(n);
  for (std::size_t e = 0; e < n; ++e) re[e] = data[e].real(), im[e] = data[e].imag(), lre[e] = low[e].real();
  const auto with_low = [&](auto dre, auto dim) {
    if (s.complex_low) {
      AddLowResPhase(dre, dim, d, real_part(fl(low)), imag_part(fl(low)), d);
    } else {
      AddLowResPhase(dre, dim, d, Strided<float>{lre.data()}, Strided<float>{}, d);
    }
  };
  switch (s.data) {
    case DataKind::kPairs:
      with_low(real_part(fl(data)), imag_part(fl(data)));
      // The correction wrote into the pairs, so both parts are copied out for the shared check and
      // the return value.
      for (std::size_t e = 0; e < n; ++e) re[e] = data[e].real(), im[e] = data[e].imag();
      break;
    case DataKind::kSplit: with_low(Strided<float>{re.data()}, Strided<float>{im.data()}); break;
    case DataKind::kReal:
      with_low(Strided<float>{re.data()}, Strided<float>{});
      // Real data has no imaginary output. Clearing the copy taken from the input lets the shared
      // check below hold for this storage too.
      std::fill(im.begin(), im.end(), 0.0f);
      break;
  }
  for (std::size_t e = 0; e < n; ++e) EXPECT_EQ(im[e], 0.0f) << s.name << " " << e;
  return re;
}

TEST(LowResPhase, TinyAndHugeLowsFollowTheFormula) {
  struct Row {
    Cf data, low;
  };
  const float kMax = FLT_MAX, kMinSub = std::numeric_limits<float>::denorm_min();
  const std::vector<Row> rows = {
      {{2, 0}, {1e-25f, 0}},  // squares below the subnormal range
      {{2, 0}, {-1e-25f, 0}},
      {{2, 0}, {1e25f, 0}},  // squares past FLT_MAX
      {{2, 0}, {-1e25f, 0}},
      {{2, 1}, {3e19f, 3e19f}},
      {{1e20f, 2e20f}, {1e20f, -3e20f}},
      {{-3e20f, 1e20f}, {2e20f, 1e20f}},
      {{2, 3}, {1.1e-21f, -2.3e-21f}},  // squares in the subnormal range
      {{-1, 4}, {3e-20f, 7e-21f}},
      {{1, 1}, {kMinSub, 0}},
      {{3, -2}, {kMinSub, -kMinSub}},
      {{0.5f, -7}, {0, 1e-30f}},
      {{1, -1}, {3e38f, 3e38f}},
      {{-2, 5}, {kMax, 0}},
      {{-2, 5}, {-kMax, kMax}},
      {{1, 2}, {0, -1e30f}},
      {{1e38f, -2e38f}, {1e-30f, 1e-30f}},
      {{1, 2}, {3, -4}},  // ordinary rows among them
      {{0.25f, -0.5f}, {1.8e19f, 0}},
      {{-1, 3}, {0x1p-51f, 0}},
      {{1, 1}, {0, 0}},  // NaN
      {{2, 0}, {NAN, 1}},
      {{2, 1}, {INFINITY, 1}},
      {{2, 1}, {1, -INFINITY}},
  };
  for (const Storage& s : kStorages) {
    std::vector<Cf> data, low;
    for (const Row& r : rows) data.push_back(r.data), low.push_back(r.low);
    // The reference must see the same reduced inputs as the call. The low {0, 1e-30} becomes 0 in
    // real storage, for example, and its expected result turns into NaN.
    project(s, data, low);
    const std::vector<float> got = correct_in(s, data, low);
    for (std::size_t r = 0; r < rows.size(); ++r) {
      expect_follows_formula(got[r], data[r], low[r], s, std::string(s.name) + " row " + std::to_string(r));
    }
  }
}

TEST(LowResPhase, ExtremeLowsLeaveTheOrdinaryResultsOfTheirBlock) {
  constexpr std::size_t kN = 2500;  // spans blocks, the last one partial
  std::vector<Cf> data = random_complex(kN, 10), low = random_complex(kN, 11);
  std::mt19937 gen(12);
  std::uniform_real_distribution<float> decades(-6, 6);
  // Scales the magnitudes by factors from 1e-6 to 1e6, which keeps typical squares well inside
  // single precision's range while varying them widely.
  for (Cf& l : low) l *= std::pow(10.0f, decades(gen));
  // Two extremes are adjacent and one is the very last element, so neighbours of each kind and the
  // end of the partial block are covered.
  const std::pair<std::size_t, Cf> extremes[] = {
      {3, {1e-24f, 2e-25f}}, {1500, {-4e25f, 1e24f}}, {1501, {0, 0}}, {kN - 1, {0, 2e-40f}}};
  for (const auto& ex : extremes) low[ex.first] = ex.second;
  for (const Storage& s : kStorages) {
    std::vector<Cf> x = data, l = low;
    project(s, x, l);
    const std::vector<float> got = correct_in(s, x, l);
    std::vector<bool> extreme(kN, false);
    for (const auto& ex : extremes) {
      extreme[ex.first] = true;
      expect_follows_formula(got[ex.first], x[ex.first], l[ex.first], s, std::string(s.name) + " extreme");
    }
    for (std::size_t e = 0; e < kN; ++e) {
      if (!extreme[e]) {
        // Exact equality shows that handling an extreme low does not change the rounding of any
        // ordinary element around it.
        ASSERT_EQ(got[e], single_precision(x[e], l[e])) << s.name << " " << e;
      }
    }
  }
}

TEST(LowResPhase, ResampledExtremeLowsKeepTheirPhase) {
  const Dims ld = dims13({2, 2}), dd = dims13({5, 3});
  const std::vector<Cf> before = random_complex(15, 13);
  for (const Cf level : {Cf(1e25f, -2e25f), Cf(-3e-23f, 1e-23f)}) {
    // Interpolating a constant image returns that constant, so each data element can be checked
    // against level itself, without a resampled reference.
    std::vector<Cf> low(4, level), data = before;
    AddLowResPhase(real_part(fl(data)), imag_part(fl(data)), dd, real_part(fl(low)), imag_part(fl(low)), ld);
    for (std::size_t e = 0; e < data.size(); ++e) {
      expect_follows_formula(data[e].real(), before[e], level, kStorages[0], "resampled " + std::to_string(e));
    }
  }
}

// Resampling cases: low-resolution sizes onto data sizes, with the low image
// holding extra volumes where the data has fewer.
struct Resample {
  Dims low, data;
};

class LowResResample : public ::testing::TestWithParam<Resample> {};

TEST_P(LowResResample, MatchesTrilinearOnCornerAlignedPositions) {
  const Resample& c = GetParam();
  const int64_t lvox = int64_t{c.low[0]} * c.low[1] * c.low[2], nvox = int64_t{c.data[0]} * c.data[1] * c.data[2];
  int64_t lvol = 1, nvolumes = 1;
  // Dimensions from the fourth on count volumes. The low image needs at least as many as the data,
  // since volume v of the data is paired with volume v of the low below.
  for (int a = 3; a < 13; ++a) lvol *= c.low[a], nvolumes *= c.data[a];
  std::vector<Cf> low = random_complex(lvox * lvol, 4), data = random_complex(nvox * nvolumes, 5);
  const std::vector<Cf> before = data;
  AddLowResPhase(real_part(fl(data)), imag_part(fl(data)), c.data, real_part(fl(low)), imag_part(fl(low)), c.low);
  for (int64_t v = 0; v < nvolumes; ++v)
    for (uint32_t k = 0; k < c.data[2]; ++k)
      for (uint32_t j = 0; j < c.data[1]; ++j)
        for (uint32_t i = 0; i < c.data[0]; ++i) {
          const uint32_t idx[3] = {i, j, k};
          double p[3];
          for (int a = 0; a < 3; ++a) {
            // First and last samples coincide on both grids: from 16 to 64 samples, index 21 maps
            // to 15 * 21 / 63 = 5 and index 63 to 15. A data axis of size 1 takes position 0, as
            // the division would be 0 / 0.
            p[a] = c.data[a] == 1 ? 0.0 : static_cast<double>(c.low[a] - 1) * idx[a] / (c.data[a] - 1);
          }
          const std::complex<double> l = trilinear(low.data() + v * lvox, c.low.data(), p);
          const int64_t e = v * nvox + i + int64_t{c.data[0]} * (j + int64_t{c.data[1]} * k);
          const std::complex<double> x(before[e].real(), before[e].imag());
          const double want = (x * std::conj(l)).real() / std::abs(l);
          // Interpolated lows can nearly cancel, and a small |l| magnifies rounding in the phase,
          // so the tolerance is wider than in the equal-size test.
          ASSERT_NEAR(data[e].real(), want, 2e-4 * (1 + std::fabs(want))) << v << " " << i << " " << j << " " << k;
          ASSERT_EQ(data[e].imag(), 0.0f);
        }
}

// The cases cover enlarging, shrinking and equal axes, a size of 1 on either side, and low images
// with one volume more than the data.
INSTANTIATE_TEST_SUITE_P(Sizes, LowResResample,
                         ::testing::Values(Resample{dims13({16, 16}), dims13({64, 64})},
                                           Resample{dims13({5, 7, 3, 2}), dims13({9, 4, 6, 2})},
                                           Resample{dims13({1, 6, 2}), dims13({5, 6, 7})},
                                           Resample{dims13({6, 6, 6}), dims13({1, 6, 1})},
                                           Resample{dims13({4, 4, 1, 3}), dims13({4, 4, 1, 2})},
                                           Resample{dims13({3, 2, 2, 1, 12}), dims13({5, 3, 2, 1, 11})}));

TEST(LowResPhase, CornersTakeTheLowResolutionCornersExactly) {
  const Dims ld = dims13({64, 64}), dd = dims13({256, 256});
  std::vector<Cf> low = random_complex(64 * 64, 6), data = random_complex(256 * 256, 7);
  const std::vector<Cf> before = data;
  AddLowResPhase(real_part(fl(data)), imag_part(fl(data)), dd, real_part(fl(low)), imag_part(fl(low)), ld);
  // Linear indices of the four image corners: start and end of the first column, then start and
  // end of the last.
  const int64_t corners[4] = {0, 255, 256 * 255, 256 * 256 - 1};
  const int64_t lcorners[4] = {0, 63, 64 * 63, 64 * 64 - 1};
  for (int c = 0; c < 4; ++c) {
    const Cf l = low[lcorners[c]], x = before[corners[c]];
    const float m = std::sqrt(l.real() * l.real() + l.imag() * l.imag());
    const float want = (l.real() / m) * x.real() - (-l.imag() / m) * x.imag();
    // At a corner one neighbour has weight 1 and the others 0, so the low sample should come
    // through unrounded and the match is exact.
    EXPECT_EQ(data[corners[c]].real(), want) << c;
  }
}

TEST(LowResPhase, ResultDoesNotDependOnThreadCount) {
  const Dims ld = dims13({7, 9, 3, 13}), dd = dims13({20, 17, 5, 13});
  std::vector<Cf> low = random_complex(7 * 9 * 3 * 13, 8);
  const std::vector<Cf> data = random_complex(20 * 17 * 5 * 13, 9);
  std::vector<Cf> one = data, many = data;
  {
    // The inner braces end this scope before the second run, so the saved thread count is restored
    // in between.
    const ThreadCount scope(1);
    AddLowResPhase(real_part(fl(one)), imag_part(fl(one)), dd, real_part(fl(low)), imag_part(fl(low)), ld);
  }
  {
    const ThreadCount scope(ThreadCount::many());
    AddLowResPhase(real_part(fl(many)), imag_part(fl(many)), dd, real_part(fl(low)), imag_part(fl(low)), ld);
  }
  // Comparing bytes is stricter than comparing floats: it tells -0 from +0 and accepts NaNs only
  // with the same bits.
  EXPECT_EQ(std::memcmp(one.data(), many.data(), one.size() * sizeof(Cf)), 0);
}

}  // namespace
