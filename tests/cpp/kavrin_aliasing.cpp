#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <vector>

#include "Aliasing.h"
#include "KavrinObj.h"

using kavrin::EdgePair;
using kavrin::kNoEdge;
using I64 = std::vector<int64_t>;

struct AliasCase {
  int64_t N, n, f;
  I64 want;
};

std::ostream& operator<<(std::ostream& os, const AliasCase& a) {
  return os << "N=" << a.N << " n=" << a.n << " f=" << a.f;
}

class UnfoldedPositions : public ::testing::TestWithParam<AliasCase> {};

// Lists worked out by hand from the centred fold: output row r lands on folded
// row (r - ceil((N - n) / 2)) mod n.
TEST_P(UnfoldedPositions, CentredFold) {
  const AliasCase a = GetParam();
  EXPECT_EQ(kavrin::get_unfolded_positions(a.N, a.n, a.f), a.want);
}

INSTANTIATE_TEST_SUITE_P(Lists, UnfoldedPositions,
                         ::testing::Values(AliasCase{256, 128, 0, {64, 192}}, AliasCase{256, 128, 100, {36, 164}},
                                           AliasCase{192, 64, 10, {10, 74, 138}}, AliasCase{128, 128, 5, {5}},
                                           AliasCase{5, 2, 0, {0, 2, 4}}, AliasCase{5, 2, 1, {1, 3}},
                                           AliasCase{6, 4, 3, {0, 4}}, AliasCase{6, 4, 2, {3}},
                                           // Folding onto more points than the output has: nothing below 0.
                                           AliasCase{1, 4, 0, {}}, AliasCase{1, 4, 1, {0}}, AliasCase{1, 4, 3, {}}));

struct CompartmentCase {
  int64_t N, n;
  float first, second;
};

std::ostream& operator<<(std::ostream& os, const CompartmentCase& c) { return os << "N=" << c.N << " n=" << c.n; }

class Compartments : public ::testing::TestWithParam<CompartmentCase> {};

TEST_P(Compartments, EdgesOfTheFold) {
  const CompartmentCase c = GetParam();
  const EdgePair P = kavrin::get_compartments(c.N, c.n);
  EXPECT_EQ(P.first, c.first);
  EXPECT_EQ(P.second, c.second);
}

// (6, 4): row 0 folds onto 3, so the position before it is 2; row 5 onto 0.
INSTANTIATE_TEST_SUITE_P(Pairs, Compartments,
                         ::testing::Values(CompartmentCase{256, 128, kNoEdge, 63.0f},
                                           CompartmentCase{192, 64, kNoEdge, 63.0f},
                                           CompartmentCase{128, 128, kNoEdge, kNoEdge},
                                           CompartmentCase{5, 2, kNoEdge, 0.0f}, CompartmentCase{6, 4, 0.0f, 2.0f}));

TEST(FindEdges, LengthOrJump) {
  EXPECT_TRUE(kavrin::find_edges({1.0f, 2.0f}, {1.0f}, 10));
  EXPECT_FALSE(kavrin::find_edges({1.0f, 7.0f}, {2.0f, 2.0f}, 10));  // jump 5 is not above 10 / 2
  EXPECT_TRUE(kavrin::find_edges({1.0f, 7.5f}, {2.0f, 2.0f}, 10));
  EXPECT_TRUE(kavrin::find_edges({0.0f}, {5.5f}, 11));  // 11 / 2 is 5 in integers
  EXPECT_FALSE(kavrin::find_edges({}, {}, 4));
}

TEST(EvenGrid, SpacingAndSinglePoint) {
  EXPECT_EQ(kavrin::even_grid(5, 2.0f, 0.0f), (std::vector<float>{0.0f, 0.5f, 1.0f, 1.5f, 2.0f}));
  EXPECT_EQ(kavrin::even_grid(1, 7.0f, 7.0f), std::vector<float>{7.0f});
  EXPECT_EQ(kavrin::even_grid(1, 7.0f, 0.0f), std::vector<float>{0.0f});
}

TEST(FoldGeometry, FoldedGridAndAliasCounts) {
  // 256 rows on 128 coil rows, sensitivities of 128 rows: half of them per fold.
  kavrin::FoldGeometry g = kavrin::fold_geometry(kavrin::reduction(256, 128), 1.0f, 128, 1);
  EXPECT_EQ(g.folded_rows, 64);
  EXPECT_EQ(g.ky, 2);
  EXPECT_EQ(g.aliases(), 2);
  // R = 1.5 needs two candidates, and the folded grid keeps two thirds.
  g = kavrin::fold_geometry(kavrin::reduction(192, 128), kavrin::reduction(12, 4), 192, 12);
  EXPECT_EQ(g.folded_rows, 128);
  EXPECT_EQ(g.ky, 2);
  EXPECT_EQ(g.folded_slices, 4);
  EXPECT_EQ(g.kz, 3);
  EXPECT_EQ(g.aliases(), 6);
}

TEST(Pos2Interpolate, HeldAtTheWrapOfTheFold) {
  // 256 output rows on 128 coil rows, factors on 64 rows with the wrap after
  // factor row 31: coil rows 63 and 64 take rows 31 and 32 exactly.
  const KavrinObj obj({1, 256, 1});
  const EdgePair P = kavrin::get_compartments(256, 128);
  const EdgePair Q{kNoEdge, 31.0f};
  const std::vector<float> grid = kavrin::even_grid(128, 63.0f, 0.0f);
  EXPECT_EQ(obj.pos2interpolate(grid[63], 63, P, Q), 31.0);
  EXPECT_EQ(obj.pos2interpolate(grid[64], 64, P, Q), 32.0);
  EXPECT_NEAR(obj.pos2interpolate(grid[62], 62, P, Q), 30.76, 0.005);
  EXPECT_NEAR(obj.pos2interpolate(grid[65], 65, P, Q), 32.24, 0.005);
  EXPECT_NEAR(obj.pos2interpolate(grid[31], 31, P, Q), 31 * 63.0 / 127.0, 1e-5);
}

struct RuleCase {
  double pos;
  int32_t i;
  double want;
};

std::ostream& operator<<(std::ostream& os, const RuleCase& r) { return os << "pos=" << r.pos << " i=" << r.i; }

class Pos2InterpolateRules : public ::testing::TestWithParam<RuleCase> {};

// Both edges set: P = (10, 20) at the coil resolution, Q = (4, 9) on the factor grid.
TEST_P(Pos2InterpolateRules, FirstRuleThatApplies) {
  const KavrinObj obj({1, 1, 1});
  const RuleCase r = GetParam();
  EXPECT_EQ(obj.pos2interpolate(r.pos, r.i, EdgePair{10.0f, 20.0f}, EdgePair{4.0f, 9.0f}), r.want);
}

INSTANTIATE_TEST_SUITE_P(Rules, Pos2InterpolateRules,
                         ::testing::Values(RuleCase{7.0, 10, 4.0},   // on the first edge
                                           RuleCase{7.0, 21, 10.0},  // just past the second
                                           RuleCase{4.5, 8, 4.0},    // before the first, reaching over it
                                           RuleCase{9.5, 25, 10.0},  // after the second, reaching back
                                           RuleCase{1.0, 11, 5.0},   // just past the first
                                           RuleCase{1.0, 20, 9.0},   // on the second edge
                                           RuleCase{4.5, 15, 5.0},   // between, reaching back over the first
                                           RuleCase{9.5, 15, 9.0},   // between, reaching over the second
                                           RuleCase{6.5, 15, 6.5},   // between, clear of both
                                           RuleCase{3.0, 5, 3.0}));  // before, clear

TEST(Pos2Interpolate, NoEdgesLeavesPositions) {
  const KavrinObj obj({1, 1, 1});
  for (double pos : {0.0, 0.3, 17.25, 63.0}) {
    EXPECT_EQ(obj.pos2interpolate(pos, static_cast<int32_t>(pos), EdgePair{}, EdgePair{}), pos);
  }
}
