/*
 * Checks the search, set, spacing and grid helpers of VectorManipulation on small vectors with
 * known answers. Most expectations are written out by hand; the indexed form of unique is also
 * compared with a std::set, and ndgrid with an explicit index formula. Typed suites repeat the
 * same body for several integer types, and a parameterised suite covers integer linspace. The
 * tests share no state, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <new>
#include <ostream>
#include <random>
#include <set>
#include <vector>

#include "VectorManipulation.h"

namespace VM = VectorManipulation;
using Idx = std::vector<uint32_t>;

template <typename T>
class VectorFind : public ::testing::Test {};
using FindTypes = ::testing::Types<uint16_t, int32_t>;
TYPED_TEST_SUITE(VectorFind, FindTypes);

TYPED_TEST(VectorFind, FirstMatchOrMinusOne) {
  using T = TypeParam;
  // The value 4 occurs twice so that the first index, 0, can be told from the last, 2.
  const std::vector<T> v{4, 7, 4};
  EXPECT_EQ(VM::find(v, 4), 0);
  EXPECT_EQ(VM::find(v, 7), 1);
  EXPECT_EQ(VM::find(v, 5), -1);
  EXPECT_EQ(VM::find(std::vector<T>{}, 0), -1);
}

TEST(VectorFindArray, IeeeEqualityWithinCount) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // The NaN at index 1 must never be found, even when searching for NaN, while -0.0 at index 2
  // matches a search for either zero. With n = 3 the search ends before the 2.0 at index 3, and a
  // count of zero or below finds nothing.
  const float p[] = {1.5f, nan, -0.0f, 2.0f, 1.5f};
  struct Case {
    float value;
    int32_t n;
    int32_t want;
  };
  const Case cases[] = {
      {1.5f, 5, 0},  {2.0f, 5, 3},  {0.0f, 5, 2},   {-0.0f, 5, 2}, {nan, 5, -1},
      {2.0f, 3, -1}, {1.5f, 0, -1}, {1.5f, -4, -1}, {9.0f, 5, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(VM::find(p, c.value, c.n), c.want) << "value " << c.value << " n " << c.n;
  }
}

TEST(VectorUnique, SortsAndMerges) {
  EXPECT_EQ(VM::unique(std::vector<uint16_t>{3, 1, 3, 2}), (std::vector<uint16_t>{1, 2, 3}));
  // Both ends of the 16-bit range: read as signed, 65535 would be -1 and sort before 0.
  EXPECT_EQ(VM::unique(std::vector<uint16_t>{65535, 0, 65535}), (std::vector<uint16_t>{0, 65535}));
  EXPECT_TRUE(VM::unique(std::vector<uint16_t>{}).empty());
}

template <typename T>
class VectorUniqueSelected : public ::testing::Test {};
using SelectTypes = ::testing::Types<uint8_t, int16_t, uint16_t, int32_t>;
TYPED_TEST_SUITE(VectorUniqueSelected, SelectTypes);

TYPED_TEST(VectorUniqueSelected, IndicesBeyondTheVectorSelectZero) {
  using V = std::vector<TypeParam>;
  const V v{5, 7};
  EXPECT_EQ(VM::unique(v, Idx{1, 1, 0}), (V{5, 7}));
  // Index 9 is past the end and contributes a zero, which then sorts ahead of the 7 taken from
  // index 1.
  EXPECT_EQ(VM::unique(v, Idx{1, 9}), (V{0, 7}));
  // Index 2 is the first one past the end and 0xFFFFFFFF the largest possible; both select zero,
  // and the two zeros merge into one.
  EXPECT_EQ(VM::unique(v, Idx{2, 0xFFFFFFFFu}), (V{0}));
  EXPECT_TRUE(VM::unique(v, Idx{}).empty());
  EXPECT_TRUE(VM::unique(V{}, Idx{}).empty());
  EXPECT_EQ(VM::unique(V{}, Idx{3}), (V{0}));
}

TYPED_TEST(VectorUniqueSelected, AgreesWithOrderedSet) {
  using T = TypeParam;
  std::mt19937 rng(17);
  // Drawn as int because the standard distribution is not defined for 8-bit types.
  std::uniform_int_distribution<int> value(std::numeric_limits<T>::min(), std::numeric_limits<T>::max());
  for (int trial = 0; trial < 20; ++trial) {
    std::vector<T> v(rng() % 40);
    // The remainder keeps values within -49 to 49, or 0 to 49 for unsigned types, so repeats are
    // common.
    for (T& e : v) e = static_cast<T>(value(rng) % 50);
    Idx idx(rng() % 60);
    // Adding 5 yields some indices past the end and also keeps the divisor above zero when v is
    // empty.
    for (uint32_t& k : idx) k = rng() % (v.size() + 5);
    std::set<T> want;
    for (uint32_t k : idx) want.insert(k < v.size() ? v[k] : T(0));
    EXPECT_EQ(VM::unique(v, idx), std::vector<T>(want.begin(), want.end()));
  }
}

TEST(VectorUniqueSelected, SignedValuesSortNegativeFirst) {
  EXPECT_EQ(VM::unique(std::vector<int16_t>{-2, 5, -2}, Idx{0, 1, 2}), (std::vector<int16_t>{-2, 5}));
  // Index 4 is out of range, and its zero has to land between -7 and 3, not at the front.
  EXPECT_EQ(VM::unique(std::vector<int32_t>{-7, 3}, Idx{1, 0, 4}), (std::vector<int32_t>{-7, 0, 3}));
}

TEST(VectorUnion, DistinctAscending) {
  using V = std::vector<int32_t>;
  EXPECT_EQ(VM::union_vec(V{3, 1}, V{1, 2}), (V{1, 2, 3}));
  // Duplicates inside one input merge too, not just those shared by both.
  EXPECT_EQ(VM::union_vec(V{}, V{4, -4, 4}), (V{-4, 4}));
  EXPECT_EQ(VM::union_vec(V{2}, V{}), (V{2}));
  EXPECT_TRUE(VM::union_vec(V{}, V{}).empty());
}

struct IntLinspaceCase {
  int32_t a, b, n;
  std::vector<int32_t> want;
};

// GoogleTest finds this overload by argument type and uses it to label a failing case with its
// inputs.
void PrintTo(const IntLinspaceCase& c, std::ostream* os) { *os << c.a << "," << c.b << "," << c.n; }

class VectorLinspaceInt : public ::testing::TestWithParam<IntLinspaceCase> {};

// The step is fractional and each value is cut toward zero: from 3 to -4 in four values the step
// is -7/3, so 0.67 becomes 0 and -1.67 becomes -1. The rows with the int32_t limits need a
// difference that does not fit in int32_t.
TEST_P(VectorLinspaceInt, AccumulatesAndTruncates) {
  const IntLinspaceCase& c = GetParam();
  EXPECT_EQ(VM::linspace<int32_t>(c.a, c.b, c.n), c.want);
}

// The (0, 1, 11) row: ten additions of 0.1 stop at 0.9999999999999999, so the
// last value truncates to 0 (worked out with Python floats).
INSTANTIATE_TEST_SUITE_P(Cases, VectorLinspaceInt,
                         ::testing::Values(IntLinspaceCase{2, 5, 4, {2, 3, 4, 5}}, IntLinspaceCase{0, 1, 3, {0, 0, 1}},
                                           IntLinspaceCase{0, -1, 3, {0, 0, -1}}, IntLinspaceCase{7, 9, 1, {7}},
                                           IntLinspaceCase{7, 9, 0, {}}, IntLinspaceCase{0, 10, 4, {0, 3, 6, 10}},
                                           IntLinspaceCase{3, -4, 4, {3, 0, -1, -4}},
                                           IntLinspaceCase{0, 1, 11, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
                                           IntLinspaceCase{-3, 2, 6, {-3, -2, -1, 0, 1, 2}},
                                           IntLinspaceCase{INT32_MIN, INT32_MAX, 2, {INT32_MIN, INT32_MAX}},
                                           IntLinspaceCase{INT32_MAX, INT32_MIN, 3, {INT32_MAX, 0, INT32_MIN}}));

TEST(VectorLinspace, Single) {
  EXPECT_EQ(VM::linspace<float>(0.0f, 3.0f, 4), (std::vector<float>{0, 1, 2, 3}));
  EXPECT_EQ(VM::linspace<float>(2.5f, -1.0f, 1), (std::vector<float>{2.5f}));
  EXPECT_TRUE(VM::linspace<float>(0.0f, 1.0f, 0).empty());
  const std::vector<float> tenth = VM::linspace<float>(0.0f, 1.0f, 11);
  ASSERT_EQ(tenth.size(), 11u);
  for (int k = 0; k < 11; ++k) EXPECT_FLOAT_EQ(tenth[k], 0.1f * k);
  // In single precision 0.9999999999999999 rounds to 1, so a sum that falls just short in double
  // still ends exactly on 1 here.
  EXPECT_EQ(tenth.back(), 1.0f);
}

// A negative count throws, unlike a count of zero, which returns an empty vector.
TEST(VectorLinspace, NegativeCountIsAnAllocationFailure) {
  EXPECT_THROW(VM::linspace<int32_t>(0, 5, -1), std::bad_alloc);
  EXPECT_THROW(VM::linspace<float>(0.0f, 5.0f, -3), std::bad_alloc);
}

TEST(VectorNdgrid, FirstCoordinateFastest) {
  // X and Y start too long and filled with -1, Z starts empty: the outputs must be resized to 2 *
  // 3 * 1 = 6 and leave no old value behind.
  std::vector<float> X(9, -1.0f), Y(9, -1.0f), Z;
  VM::ndgrid(std::vector<float>{1, 2}, std::vector<float>{10, 20, 30}, std::vector<float>{5}, X, Y, Z);
  EXPECT_EQ(X, (std::vector<float>{1, 2, 1, 2, 1, 2}));
  EXPECT_EQ(Y, (std::vector<float>{10, 10, 20, 20, 30, 30}));
  EXPECT_EQ(Z, (std::vector<float>{5, 5, 5, 5, 5, 5}));
}

TEST(VectorNdgrid, MatchesIndexFormulaOnThreeAxes) {
  const std::vector<float> x{0, 1, 2}, y{-1, -2}, z{7, 8, 9, 10};
  std::vector<float> X, Y, Z;
  VM::ndgrid(x, y, z, X, Y, Z);
  // A wrong size has to stop the test here, because the loops index all 24 entries.
  ASSERT_EQ(X.size(), 24u);
  for (std::size_t k = 0; k < z.size(); ++k)
    for (std::size_t j = 0; j < y.size(); ++j)
      for (std::size_t i = 0; i < x.size(); ++i) {
        // For i = 1, j = 1, k = 2 the position is 1 + 3 * (1 + 2 * 2) = 16, holding 1, -2 and 9.
        const std::size_t p = i + x.size() * (j + y.size() * k);
        EXPECT_EQ(X[p], x[i]);
        EXPECT_EQ(Y[p], y[j]);
        EXPECT_EQ(Z[p], z[k]);
      }
}

TEST(VectorNdgrid, AnEmptyAxisEmptiesTheOutputs) {
  // The outputs start non-empty, so leaving them untouched when the product of sizes is zero would
  // fail.
  std::vector<float> X(4, 1.0f), Y(4, 1.0f), Z(4, 1.0f);
  VM::ndgrid(std::vector<float>{1, 2}, std::vector<float>{}, std::vector<float>{3}, X, Y, Z);
  EXPECT_TRUE(X.empty());
  EXPECT_TRUE(Y.empty());
  EXPECT_TRUE(Z.empty());
}
