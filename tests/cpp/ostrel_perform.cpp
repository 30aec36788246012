/*
 * Checks centred cropping and zero-padding of the first three axes of a column-major array, with
 * the remaining axes treated as a run of independent volumes. ostrel_range gives the source start,
 * destination start and length for one axis, and is tested alone before Perform is compared with a
 * reference that visits each output element. The first three entries of an OstrelObj are the new
 * sizes, where -1 keeps the old one, and the fourth is the collapse index, where -1 means none.
 * Output buffers are zeroed before each call, so positions without a source are expected to read
 * 0.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numeric>
#include <random>
#include <vector>

#include "OstrelObj.h"
#include "ThreadCount.h"

using U32 = std::vector<uint32_t>;

namespace {

// Worked axis examples: old size, new size, first source index, first
// destination index, indices copied.
struct RangeCase {
  // One of src and dst is zero in each row of the table, because an axis is either cropped or
  // padded. From 7 to 4 the difference 3 splits as 2 before and 1 after, so source indices 2..5
  // are kept.
  uint32_t n, m;
  int64_t src, dst, count;
};

class OstrelRangeTable : public ::testing::TestWithParam<RangeCase> {};

TEST_P(OstrelRangeTable, CentredAndOddElementFirst) {
  const RangeCase c = GetParam();
  const OstrelRange r = ostrel_range(c.n, c.m);
  EXPECT_EQ(r.src, c.src);
  EXPECT_EQ(r.dst, c.dst);
  EXPECT_EQ(r.count, c.count);
}

// The zero-length rows still carry an offset: 6 to 0 starts at source 3 and 0 to 3 at destination
// 2, both with count 0.
INSTANTIATE_TEST_SUITE_P(Cases, OstrelRangeTable,
                         ::testing::Values(RangeCase{8, 4, 2, 0, 4}, RangeCase{7, 4, 2, 0, 4}, RangeCase{4, 8, 0, 2, 4},
                                           RangeCase{4, 7, 0, 2, 4}, RangeCase{5, 2, 2, 0, 2}, RangeCase{2, 5, 0, 2, 2},
                                           RangeCase{6, 6, 0, 0, 6}, RangeCase{6, 0, 3, 0, 0}, RangeCase{1, 4, 0, 2, 1},
                                           RangeCase{0, 3, 0, 2, 0}));

// The single-precision halving, ceil(d * 0.5f) before and trunc(d * 0.5f) after,
// is exact up to 2^24; the ranges must agree with it there.
TEST(OstrelRange, MatchesSinglePrecisionHalvingUpTo2To24) {
  // Covers the small differences 0..4095 and the last 65 up to 2^24, where single precision is
  // about to lose odd integers.
  std::vector<uint32_t> diffs(4096);
  std::iota(diffs.begin(), diffs.end(), 0u);
  for (uint32_t d = (1u << 24) - 64; d <= (1u << 24); ++d) diffs.push_back(d);
  for (uint32_t d : diffs) {
    const float h = static_cast<float>(d) * 0.5f;
    const int64_t before = static_cast<int64_t>(std::ceil(h));
    const int64_t after = static_cast<int64_t>(std::trunc(h));
    const uint32_t n = 5, m = n + d;
    const OstrelRange pad = ostrel_range(n, m);
    ASSERT_EQ(pad.dst, before) << d;
    // The left side is last index minus first index plus 1. For d = 3, m is 8, before is 2 and
    // after is 1, so indices 2..6 hold the 5 copied elements.
    ASSERT_EQ(m - after - 1 - pad.dst + 1, pad.count) << d;
    const OstrelRange crop = ostrel_range(m, n);
    ASSERT_EQ(crop.src, before) << d;
    ASSERT_EQ(m - after - 1 - crop.src + 1, crop.count) << d;
  }
}

// Beyond 2^24 both ranges still hold min(n, m) indices.
TEST(OstrelRange, HugeDifferenceKeepsEqualLengths) {
  // The single-precision value nearest to m is 2^25 + 4, so sizes of this magnitude need integer
  // arithmetic to keep the copied length at 3.
  const uint32_t n = 3, m = (1u << 25) + 3;
  const OstrelRange pad = ostrel_range(n, m);
  EXPECT_EQ(pad.count, 3);
  EXPECT_EQ(pad.dst, (1 << 24));
  EXPECT_LE(pad.dst + pad.count, int64_t{m});
}

// Independent reference: destination index minus source index along one axis
// is +ceil(|m - n| / 2) when padding and -ceil(|m - n| / 2) when cropping.
int64_t shift_of(uint32_t n, uint32_t m) {
  // Double precision holds any uint32_t exactly, so the halving is exact over the full range.
  // Going from 7 to 4 returns -2: destination 0 is read from source 2.
  const double half = std::ceil(std::fabs(double(m) - double(n)) / 2.0);
  return m < n ? -static_cast<int64_t>(half) : static_cast<int64_t>(half);
}

// Brute-force crop/pad of a column-major array with the first three axes resized.
template <typename T>
std::vector<T> reference(const std::vector<T>& in, const U32& dims, uint32_t mx, uint32_t my, uint32_t mz) {
  // Missing axes count as size 1, so a two-entry vector is a single slice in a single volume.
  U32 d = dims;
  while (d.size() < 3) d.push_back(1);
  int64_t nvol = 1;
  for (std::size_t i = 3; i < d.size(); ++i) nvol *= d[i];
  const uint32_t m[3] = {mx, my, mz};
  std::vector<T> out(std::size_t(mx) * my * mz * nvol, T(0));
  for (int64_t v = 0; v < nvol; ++v)
    for (int64_t z = 0; z < mz; ++z)
      for (int64_t y = 0; y < my; ++y)
        for (int64_t x = 0; x < mx; ++x) {
          const int64_t o[3] = {x, y, z};
          int64_t s[3];
          bool inside = true;
          for (int a = 0; a < 3; ++a) {
            // Going backwards from output to source makes padding fall out by itself: a source
            // index outside the array means the element keeps its initial 0.
            s[a] = o[a] - shift_of(d[a], m[a]);
            inside = inside && s[a] >= 0 && s[a] < d[a];
          }
          if (!inside) continue;
          // Both indices nest with x fastest and the volume slowest. Input and output use their
          // own sizes, and only the volume count is common to them.
          out[((v * mz + z) * my + y) * mx + x] = in[((v * d[2] + s[2]) * d[1] + s[1]) * d[0] + s[0]];
        }
  return out;
}

// Consecutive values make a misplaced element visible, and starting at 1 or above keeps data
// distinct from the zero padding.
template <typename T>
std::vector<T> ramp(std::size_t n, int64_t start) {
  std::vector<T> v(n);
  for (std::size_t i = 0; i < n; ++i) v[i] = static_cast<T>(start + static_cast<int64_t>(i));
  return v;
}

// The input is taken by value because the views are built from non-const pointers. The two empty
// views select a real-only copy.
template <typename T>
std::vector<T> run_real(const OstrelObj& obj, std::vector<T> in, const U32& dims, std::size_t out_size) {
  std::vector<T> out(out_size, T(0));
  obj.Perform(Strided<T>{in.data()}, Strided<T>{}, Strided<T>{out.data()}, Strided<T>{}, dims);
  return out;
}

// An empty list gives 1, and a zero in the list gives 0.
std::size_t count(const U32& d) {
  std::size_t c = 1;
  for (uint32_t x : d) c *= x;
  return c;
}

template <typename T>
class OstrelTyped : public ::testing::Test {};
using ElementTypes = ::testing::Types<float, double, uint32_t, int32_t, uint64_t, int64_t>;
TYPED_TEST_SUITE(OstrelTyped, ElementTypes);

// Shapes with odd and even sizes on every axis, growing and shrinking.
struct Shape {
  U32 dims;
  uint32_t mx, my, mz;
};
const Shape kShapes[] = {
    {{8, 6, 4, 2}, 16, 6, 2},    {{7, 5, 3}, 4, 9, 6}, {{5, 4}, 2, 7, 1},
    {{6, 7, 5, 2, 3}, 11, 2, 8}, {{1, 1, 1}, 4, 3, 2}, {{9, 8, 1, 1, 2}, 9, 8, 1},
};

TYPED_TEST(OstrelTyped, AgreesWithBruteForceReference) {
  using T = TypeParam;
  for (const Shape& s : kShapes) {
    const std::vector<T> in = ramp<T>(count(s.dims), 1);
    const OstrelObj obj{int32_t(s.mx), int32_t(s.my), int32_t(s.mz), -1};
    const std::vector<T> want = reference(in, s.dims, s.mx, s.my, s.mz);
    EXPECT_EQ(run_real(obj, in, s.dims, want.size()), want) << s.dims[0] << "x" << s.dims[1];
  }
}

// The round trip works because padding and cropping put the larger half on the same side: 7 to 12
// writes from index 3, and 12 to 7 reads from index 3.
TYPED_TEST(OstrelTyped, PadThenCropReturnsInput) {
  using T = TypeParam;
  const U32 shapes[] = {{8, 6, 4, 2}, {7, 5, 3}, {6, 3}, {5, 8, 2, 1, 3}};
  const uint32_t grow[][3] = {{16, 9, 7}, {12, 12, 4}, {7, 10, 1}, {5, 9, 5}};
  for (std::size_t k = 0; k < 4; ++k) {
    const U32& d = shapes[k];
    const std::vector<T> in = ramp<T>(count(d), 3);
    U32 big = d;
    // Two-entry shapes need a third entry here, since the padded array has one even where its size
    // stays 1.
    big.resize(std::max<std::size_t>(3, d.size()), 1);
    big[0] = grow[k][0];
    big[1] = grow[k][1];
    big[2] = grow[k][2];
    const OstrelObj pad{int32_t(big[0]), int32_t(big[1]), int32_t(big[2]), -1};
    const std::vector<T> padded = run_real(pad, in, d, count(big));
    const OstrelObj crop{int32_t(d[0]), int32_t(d[1]), d.size() > 2 ? int32_t(d[2]) : 1, -1};
    EXPECT_EQ(run_real(crop, padded, big, in.size()), in) << k;
  }
}

TYPED_TEST(OstrelTyped, SplitImaginaryPartFollowsRealPart) {
  using T = TypeParam;
  const U32 d{7, 6, 3, 2};
  // The two ramps do not overlap (1..252 and 1000..1251), so a mix-up of real and imaginary parts
  // cannot go unnoticed.
  const std::vector<T> re = ramp<T>(count(d), 1), im = ramp<T>(count(d), 1000);
  const OstrelObj obj{4, 9, 5, -1};
  std::vector<T> out_re(4 * 9 * 5 * 2, T(0)), out_im(out_re.size(), T(0));
  std::vector<T> in_re = re, in_im = im;
  obj.Perform(Strided<T>{in_re.data()}, Strided<T>{in_im.data()}, Strided<T>{out_re.data()}, Strided<T>{out_im.data()},
              d);
  EXPECT_EQ(out_re, reference(re, d, 4, 9, 5));
  EXPECT_EQ(out_im, reference(im, d, 4, 9, 5));
}

// Interleaved complex storage: pairs move together; a real-only call through
// stride-2 views touches only the real slots.
TEST(OstrelInterleaved, PairsAndRealOnly) {
  const U32 d{5, 4, 3};
  const std::size_t n = count(d), m = 8 * 3 * 2;
  std::vector<float> re = ramp<float>(n, 1), im = ramp<float>(n, -500);
  std::vector<float> inter(2 * n);
  for (std::size_t i = 0; i < n; ++i) {
    inter[2 * i] = re[i];
    inter[2 * i + 1] = im[i];
  }
  const OstrelObj obj{8, 3, 2, -1};
  std::vector<float> out(2 * m, 0.0f);
  obj.Perform(real_part(inter.data()), imag_part(inter.data()), real_part(out.data()), imag_part(out.data()), d);
  const std::vector<float> want_re = reference(re, d, 8, 3, 2), want_im = reference(im, d, 8, 3, 2);
  std::vector<float> got_re(m), got_im(m);
  for (std::size_t i = 0; i < m; ++i) {
    got_re[i] = out[2 * i];
    got_im[i] = out[2 * i + 1];
  }
  EXPECT_EQ(got_re, want_re);
  EXPECT_EQ(got_im, want_im);

  // The 7s sit in the imaginary slots and must survive, while the real slots are zeroed like any
  // other output.
  std::vector<float> real_only(2 * m, 7.0f);
  for (std::size_t i = 0; i < m; ++i) real_only[2 * i] = 0.0f;
  obj.Perform(real_part(inter.data()), Strided<float, 2>{}, real_part(real_only.data()), Strided<float, 2>{}, d);
  for (std::size_t i = 0; i < m; ++i) {
    EXPECT_EQ(real_only[2 * i], want_re[i]);
    EXPECT_EQ(real_only[2 * i + 1], 7.0f);
  }
}

TEST(OstrelPerform, KeptSizesCopyAndMissingThirdAxis) {
  const U32 d{4, 3};
  const std::vector<double> in = ramp<double>(12, 1);
  EXPECT_EQ(run_real(OstrelObj{-1, -1, -1, -1}, in, d, 12), in);
  EXPECT_EQ(run_real(OstrelObj{-1, -1, 1, -1}, in, d, 12), in);
  // A two-entry vector padded to 4 slices: the plane lands at slice 2.
  std::vector<double> want(48, 0.0);
  // Padding one slice to 4 puts ceil(3/2) = 2 empty slices in front, and each slice has 12
  // elements, hence offset 24.
  std::copy(in.begin(), in.end(), want.begin() + 24);
  EXPECT_EQ(run_real(OstrelObj{-1, -1, 4, -1}, in, d, 48), want);
}

TEST(OstrelPerform, NothingToCopy) {
  const std::vector<float> in = ramp<float>(24, 1);
  const std::vector<float> zeros(24, 0.0f);
  // Zero volumes, a zero new size, a third axis of 0 slices on a two-entry vector,
  // and sizes below -1 (taken as 0).
  EXPECT_EQ(run_real(OstrelObj{-1, -1, -1, -1}, in, U32{2, 3, 4, 0}, 24), zeros);
  EXPECT_EQ(run_real(OstrelObj{0, -1, -1, -1}, in, U32{2, 3, 4}, 24), zeros);
  EXPECT_EQ(run_real(OstrelObj{-1, -1, 0, -1}, in, U32{4, 6}, 24), zeros);
  EXPECT_EQ(run_real(OstrelObj{-5, -1, -1, -1}, in, U32{4, 6}, 24), zeros);
  // Here the bad entry is the collapse index and not a size; it too leaves the output untouched.
  EXPECT_EQ(run_real(OstrelObj{-1, -1, -1, -7}, in, U32{4, 6}, 24), zeros);
}

// collapse folds the dimensions before c into axis 1; out-of-range c copies nothing.
TEST(OstrelPerform, Collapse) {
  const U32 d{4, 5, 6, 7};
  const std::vector<int32_t> in = ramp<int32_t>(count(d), 1);
  // c = 2: [20, 6, 7]; axis 2 (6) cropped to 4, axis 3 (7) padded to 9.
  const std::vector<int32_t> folded = reference(in, U32{20, 6, 7}, 20, 4, 9);
  EXPECT_EQ(run_real(OstrelObj{-1, 4, 9, 2}, in, d, folded.size()), folded);
  // c = 1 leaves the vector unchanged; c = 0 puts a leading 1 in front.
  EXPECT_EQ(run_real(OstrelObj{2, 3, 5, 1}, in, d, 2 * 3 * 5 * 7), reference(in, d, 2, 3, 5));
  // With the leading 1, the new sizes fall on 1, 4 and 5, while 6 and 7 become volume axes.
  const std::vector<int32_t> lead = reference(in, U32{1, 4, 5, 6, 7}, 3, 2, 5);
  EXPECT_EQ(run_real(OstrelObj{3, 2, 5, 0}, in, d, lead.size()), lead);
  const std::vector<int32_t> untouched(count(d), 0);
  // Valid indices for four axes are 0..3, so 4 is the first one too large; -2 is not the "no
  // collapse" value -1.
  for (int32_t c : {4, 9, -2}) EXPECT_EQ(run_real(OstrelObj{-1, -1, -1, c}, in, d, count(d)), untouched) << c;
}

TEST(OstrelPerform, IndependentOfThreadCount) {
  const U32 d{9, 7, 5, 10, 3};
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> u(-1, 1);
  std::vector<float> in(count(d));
  for (float& x : in) x = u(rng);
  const OstrelObj obj{12, 4, 6, -1};
  const std::size_t out_size = 12 * 4 * 6 * 30;
  std::vector<std::vector<float>> results;
  for (int threads : {1, 3, 7, ThreadCount::many()}) {
    // Declared inside the loop body so that it is alive during the call below.
    const ThreadCount scope(threads);
    results.push_back(run_real(obj, in, d, out_size));
  }
  // Exact equality is fair for floats because values are only moved, with no arithmetic whose
  // order could change a result.
  for (const auto& r : results) EXPECT_EQ(r, results[0]);
  EXPECT_EQ(results[0], reference(in, d, 12, 4, 6));
}

}  // namespace
