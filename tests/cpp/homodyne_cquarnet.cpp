/*
 * Tests the half-length rotations MR_fftshift and MR_ifftshift along one axis of a volume. Data
 * filled with consecutive numbers lets each value tell where it came from, and rotate_axis
 * computes the expected place of each element independently. The tests go from single columns
 * worked by hand to several volumes, refused arguments, and split against interleaved storage.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <numeric>
#include <vector>

#include "ThreadCount.h"
#include "cQuarnet.h"

namespace {

using Split = Strided<float>;
using Shift = void (*)(Split, Split, const int32_t*, int32_t, int32_t);

std::vector<float> iota(std::size_t n, float start = 0.0f) {
  std::vector<float> v(n);
  std::iota(v.begin(), v.end(), start);
  return v;
}

// Brute-force reference: element at line index t takes the one at (t - shift) mod n.
std::vector<float> rotate_axis(const std::vector<float>& x, const std::vector<int32_t>& sizes, int axis, int shift) {
  // Only the first three sizes shape a volume; further dimensions show up as a larger x and are
  // walked as more volumes. When a size is 0, x is empty and the loop with its divisions by the
  // volume never runs.
  int64_t d[3] = {sizes[0], sizes[1], sizes.size() > 2 ? sizes[2] : 1};
  const int64_t vol = d[0] * d[1] * d[2];
  const int64_t n = d[axis - 1];
  std::vector<float> y(x.size());
  for (std::size_t e = 0; e < x.size(); ++e) {
    int64_t r = e % vol, v = e / vol;
    int64_t idx[3] = {r % d[0], (r / d[0]) % d[1], r / (d[0] * d[1])};
    int64_t src[3] = {idx[0], idx[1], idx[2]};
    // The remainder of a negative number is negative or zero in C++, so n is added before the
    // second remainder. For n = 5 and shift 2, index 0 gives -2, then 3, and so takes element 3.
    src[axis - 1] = ((idx[axis - 1] - shift) % n + n) % n;
    y[e] = x[v * vol + src[0] + d[0] * (src[1] + d[1] * src[2])];
  }
  return y;
}

TEST(HalfShift, WorkedColumns) {
  struct Case {
    Shift f;
    int32_t n;
    std::vector<float> want;
  };
  // For odd n the two directions differ: with n = 5, MR_fftshift moves elements up by 2 and
  // MR_ifftshift by 3, together a full turn. For n = 6 both move by 3.
  for (const Case& c :
       {Case{MR_fftshift<Split>, 5, {3, 4, 0, 1, 2}}, Case{MR_ifftshift<Split>, 5, {2, 3, 4, 0, 1}},
        Case{MR_fftshift<Split>, 6, {3, 4, 5, 0, 1, 2}}, Case{MR_ifftshift<Split>, 6, {3, 4, 5, 0, 1, 2}},
        Case{MR_fftshift<Split>, 1, {0}}, Case{MR_ifftshift<Split>, 1, {0}}}) {
    // The imaginary part starts at 10, so a value that strayed between the parts would be noticed.
    std::vector<float> re = iota(c.n), im = iota(c.n, 10.0f);
    const int32_t sizes[2] = {c.n, 1};
    c.f(Split{re.data()}, Split{im.data()}, sizes, 2, 1);
    EXPECT_EQ(re, c.want);
    for (float& x : im) x -= 10.0f;
    EXPECT_EQ(im, c.want);
  }
}

TEST(HalfShift, EachUndoesTheOther) {
  // Length 0 makes the whole array empty and length 1 has nothing to move; both must pass through
  // the shifts unharmed.
  for (int32_t n : {0, 1, 2, 5, 6, 7}) {
    for (int axis = 1; axis <= 3; ++axis) {
      std::vector<int32_t> sizes = {3, 4, 2, 3};
      sizes[axis - 1] = n;
      const std::size_t count = static_cast<std::size_t>(sizes[0] * sizes[1] * sizes[2] * sizes[3]);
      const std::vector<float> x = iota(count);
      std::vector<float> y = x;
      MR_fftshift(Split{y.data()}, Split{}, sizes.data(), 4, axis);
      // The forward shift is n / 2 rounded down, 3 for n = 7; the way back then needs the
      // remaining 4.
      EXPECT_EQ(y, rotate_axis(x, sizes, axis, n / 2)) << n << " " << axis;
      MR_ifftshift(Split{y.data()}, Split{}, sizes.data(), 4, axis);
      EXPECT_EQ(y, x) << n << " " << axis;
    }
  }
}

TEST(HalfShift, SecondAxisMovesWholeColumns) {
  std::vector<float> re = iota(24);
  const int32_t sizes[2] = {4, 6};
  MR_fftshift(Split{re.data()}, Split{}, sizes, 2, 2);
  for (int j = 0; j < 6; ++j)
    for (int i = 0; i < 4; ++i) EXPECT_EQ(re[i + 4 * j], static_cast<float>(i + 4 * ((j + 3) % 6)));
}

TEST(HalfShift, InvalidAxisOrSizesLeaveDataUnchanged) {
  struct Case {
    std::vector<int32_t> sizes;
    int32_t axis;
  };
  // With sizes {4, 6} there is no third axis to shift, {24} has fewer than two dimensions, and {4,
  // -6} holds a negative length.
  for (const Case& c :
       {Case{{4, 6}, 0}, Case{{4, 6}, 4}, Case{{4, 6}, -1}, Case{{4, 6}, 3}, Case{{24}, 1}, Case{{4, -6}, 1}}) {
    std::vector<float> re = iota(24);
    MR_fftshift(Split{re.data()}, Split{}, c.sizes.data(), static_cast<int32_t>(c.sizes.size()), c.axis);
    MR_ifftshift(Split{re.data()}, Split{}, c.sizes.data(), static_cast<int32_t>(c.sizes.size()), c.axis);
    EXPECT_EQ(re, iota(24)) << c.axis;
  }
}

TEST(HalfShift, AxisRoutinesIgnoreAnotherAxisNumber) {
  std::vector<float> re = iota(24);
  const int32_t sizes[3] = {2, 3, 4};
  // The sizes are valid, so the axis argument, 3 for the dim1 routine and 2 for the dim3 one, is
  // the only reason to leave the data alone.
  MR_fftshift_dim1(Split{re.data()}, Split{}, sizes, 3, 3);
  MR_ifftshift_dim3(Split{re.data()}, Split{}, sizes, 3, 2);
  EXPECT_EQ(re, iota(24));
}

TEST(HalfShift, InterleavedMatchesSplitAndThreadCount) {
  const std::vector<int32_t> sizes = {7, 5, 3, 2, 5};
  const std::size_t count = 7 * 5 * 3 * 2 * 5;
  for (int axis = 1; axis <= 3; ++axis) {
    std::vector<float> re = iota(count), im = iota(count, -1000.0f);
    std::vector<float> pairs(2 * count);
    for (std::size_t e = 0; e < count; ++e) {
      pairs[2 * e] = re[e];
      pairs[2 * e + 1] = im[e];
    }
    {
      // Each block restores the thread count at its closing brace, so the second run does not
      // inherit the single thread.
      const ThreadCount scope(1);
      MR_fftshift(Split{re.data()}, Split{im.data()}, sizes.data(), 5, axis);
    }
    {
      const ThreadCount scope(ThreadCount::many());
      MR_fftshift(real_part(pairs.data()), imag_part(pairs.data()), sizes.data(), 5, axis);
    }
    for (std::size_t e = 0; e < count; ++e) {
      ASSERT_EQ(pairs[2 * e], re[e]);
      ASSERT_EQ(pairs[2 * e + 1], im[e]);
    }
    // Agreement between the two runs could hide an error they share, so the split result is also
    // held to the reference.
    EXPECT_EQ(re, rotate_axis(iota(count), sizes, axis, sizes[axis - 1] / 2));
  }
}

TEST(HalfShift, AbsentImaginaryShiftsRealOnly) {
  std::vector<float> pairs(12);
  for (int e = 0; e < 6; ++e) {
    pairs[2 * e] = static_cast<float>(e);
    pairs[2 * e + 1] = 100.0f + e;
  }
  const int32_t sizes[2] = {6, 1};
  MR_fftshift(real_part(pairs.data()), Strided<float, 2>{}, sizes, 2, 1);
  // The even slots are rotated by 3, while the odd slots keep 100 to 105 in place although they
  // lie between the moved values.
  const std::vector<float> want = {3, 100, 4, 101, 5, 102, 0, 103, 1, 104, 2, 105};
  EXPECT_EQ(pairs, want);
}

}  // namespace
