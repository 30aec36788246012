#include <gtest/gtest.h>

#include <complex>
#include <cstring>
#include <ostream>
#include <random>
#include <vector>

#include "KavrinObj.h"
#include "ThreadCount.h"

using kavrin::EdgePair;
using kavrin::kNoEdge;
using InPart = KavrinObj::InPart;
using cf = std::complex<float>;

namespace {

// Interleaved storage as the MEX host hands complex arrays over.
Parts<const float> parts_of(const std::vector<cf>& v) {
  return Parts<const float>::of(reinterpret_cast<const float*>(v.data()), true);
}
InPart re_of(const std::vector<cf>& v) { return parts_of(v).re; }
InPart im_of(const std::vector<cf>& v) { return parts_of(v).im; }

// Single precision after a solve of a few unknowns.
constexpr float kSolveTol = 1e-6f;

}  // namespace

// One column, two sensitivity rows, two coils, R = 2: both output rows fold onto
// the one factor row; row 0 has a coil-0 sensitivity with real part 0 and so
// drops out, leaving the single-candidate solution S^H / (S^H S).
class SingleCandidate : public ::testing::Test {
 protected:
  const KavrinObj obj{{1, 2, 1}};
  const KavrinObj::Dims4 s{1, 2, 1, 2};
  const KavrinObj::Dims4 c{1, 1, 1, 2};
  // (row, coil): (0, 0) = 5i, (1, 0) = 1 + 2i, (0, 1) = 7, (1, 1) = 3 - i.
  const std::vector<cf> sens{{0, 5}, {1, 2}, {7, 0}, {3, -1}};
  const std::array<float, 3> R{1.0f, 2.0f, 1.0f};
  std::vector<cf> factors = std::vector<cf>(4);
  EdgePair rows, slices;

  int32_t run(const Eigen::MatrixXcd& psi, double rho, const std::vector<float>& body) {
    return obj.get_combination_factors(re_of(sens), im_of(sens), s, psi, R, rho, body, factors, c, {1, 2, 1}, rows,
                                       slices);
  }
};

TEST_F(SingleCandidate, MatchedFilterOverEnergy) {
  ASSERT_EQ(run(Eigen::MatrixXcd::Identity(2, 2), 0.0, {}), 1);
  // |S|^2 = |1 + 2i|^2 + |3 - i|^2 = 15; factor of coil c, candidate q at c * 2 + q.
  const std::vector<cf> want{{0, 0}, {1.0f / 15, -2.0f / 15}, {0, 0}, {3.0f / 15, 1.0f / 15}};
  for (std::size_t k = 0; k < want.size(); ++k) {
    EXPECT_NEAR(factors[k].real(), want[k].real(), kSolveTol) << k;
    EXPECT_NEAR(factors[k].imag(), want[k].imag(), kSolveTol) << k;
  }
  EXPECT_EQ(rows.first, kNoEdge);
  EXPECT_EQ(rows.second, kNoEdge);
}

TEST_F(SingleCandidate, BodyCoilPriorAddsToTheEnergy) {
  // Body magnitude 2 at the valid row, rho 0.25: 1 / (2^2 x 0.25) = 1 joins 15.
  ASSERT_EQ(run(Eigen::MatrixXcd::Identity(2, 2), 0.25, {9.0f, 2.0f}), 1);
  EXPECT_NEAR(factors[1].real(), 1.0f / 16, kSolveTol);
  EXPECT_NEAR(factors[3].imag(), 1.0f / 16, kSolveTol);
  // A body magnitude of 0 adds no term.
  ASSERT_EQ(run(Eigen::MatrixXcd::Identity(2, 2), 0.25, {9.0f, 0.0f}), 1);
  EXPECT_NEAR(factors[1].real(), 1.0f / 15, kSolveTol);
}

TEST_F(SingleCandidate, NoiseWeighting) {
  // Psi = diag(1, 4): U = S^H Psi^-1 / (S^H Psi^-1 S) = [(1 - 2i), (3 + i) / 4] / (5 + 10 / 4).
  Eigen::MatrixXcd psi = Eigen::MatrixXcd::Zero(2, 2);
  psi(0, 0) = 1.0;
  psi(1, 1) = 4.0;
  ASSERT_EQ(run(psi, 0.0, {}), 1);
  EXPECT_NEAR(factors[1].real(), 1.0f / 7.5f, kSolveTol);
  EXPECT_NEAR(factors[1].imag(), -2.0f / 7.5f, kSolveTol);
  EXPECT_NEAR(factors[3].real(), 0.75f / 7.5f, kSolveTol);
  EXPECT_NEAR(factors[3].imag(), 0.25f / 7.5f, kSolveTol);
}

TEST(CombinationFactors, SingleFoldedRowTakesTheLastCoilRow) {
  // Two map rows, four output rows on two coil rows: ny' = 1, and its one
  // folded row stands for coil row 1, whose aliases are output rows 0 and 2,
  // at map rows 0 and 2/3. Real maps (row 0, row 1): coil 0 (1, 4), coil 1
  // (1, -2), so S = [1 3; 1 -1] and the factors are S^-1 = [1 3; 1 -1] / 4.
  const KavrinObj obj({1, 4, 1});
  const std::vector<float> sens{1.0f, 4.0f, 1.0f, -2.0f};
  std::vector<cf> factors(4);
  EdgePair rows, slices;
  ASSERT_EQ(obj.get_combination_factors(InPart{sens.data()}, InPart{}, {1, 2, 1, 2}, Eigen::MatrixXcd::Identity(2, 2),
                                        {1.0f, 2.0f, 1.0f}, 0.0, {}, factors, {1, 2, 1, 2}, {1, 4, 1}, rows, slices),
            1);
  const float want[4] = {0.25f, 0.25f, 0.75f, -0.25f};  // coil c, candidate q at c * 2 + q
  for (int k = 0; k < 4; ++k) {
    EXPECT_NEAR(factors[k].real(), want[k], kSolveTol) << k;
    EXPECT_EQ(factors[k].imag(), 0.0f) << k;
  }
}

struct EdgeCase {
  int64_t oy, c1, s1;
  float first, second;
};

std::ostream& operator<<(std::ostream& os, const EdgeCase& e) {
  return os << "oy=" << e.oy << " c1=" << e.c1 << " s1=" << e.s1;
}

class RowEdges : public ::testing::TestWithParam<EdgeCase> {};

// Uniform sensitivities of one column and one coil: only the fold geometry
// decides where the aliases wrap.
TEST_P(RowEdges, WrapOfTheFieldOfView) {
  const EdgeCase e = GetParam();
  const KavrinObj obj({1, static_cast<uint32_t>(e.oy), 1});
  const KavrinObj::Dims4 s{1, e.s1, 1, 1};
  const std::array<float, 3> R{1.0f, kavrin::reduction(e.oy, e.c1), 1.0f};
  const kavrin::FoldGeometry g = kavrin::fold_geometry(R[1], R[2], e.s1, 1);
  std::vector<cf> sens(static_cast<std::size_t>(e.s1), cf(1.0f, 0.5f));
  std::vector<cf> factors(static_cast<std::size_t>(g.folded_rows * g.aliases()));
  EdgePair rows, slices;
  ASSERT_EQ(obj.get_combination_factors(re_of(sens), im_of(sens), s, Eigen::MatrixXcd::Identity(1, 1), R, 0.0, {},
                                        factors, {1, e.c1, 1, 1}, {1, static_cast<int32_t>(e.oy), 1}, rows, slices),
            1);
  EXPECT_EQ(rows.first, e.first);
  EXPECT_EQ(rows.second, e.second);
  EXPECT_EQ(slices.first, kNoEdge);
  EXPECT_EQ(slices.second, kNoEdge);
}

INSTANTIATE_TEST_SUITE_P(Folds, RowEdges,
                         ::testing::Values(EdgeCase{256, 128, 128, kNoEdge, 31.0f},   // half-resolution maps
                                           EdgeCase{128, 64, 128, kNoEdge, 31.0f},    // c1 / 2 - 1
                                           EdgeCase{192, 64, 192, kNoEdge, kNoEdge},  // R = 3: no wrap
                                           EdgeCase{64, 64, 64, kNoEdge, kNoEdge}));

TEST(SenseRecon, SameResultOnAnyThreadCount) {
  // R = 2 along y and z with noise, regularisation and two locations.
  const int64_t nx = 13, ny = 12, nz = 4, nc = 3, c1 = 6, c2 = 2, nloc = 2;
  std::mt19937 gen(7);
  std::uniform_real_distribution<float> u(0.1f, 1.0f);
  auto fill = [&](std::size_t n) {
    std::vector<cf> v(n);
    for (cf& z : v) z = cf(u(gen), u(gen) - 0.5f);
    return v;
  };
  const std::vector<cf> coil = fill(nx * c1 * c2 * nc * nloc);
  const std::vector<cf> sens = fill(nx * ny * nz * nc * nloc);
  const std::vector<cf> ref = fill(nx * c1 * c2 * nc);
  const std::vector<cf> body = fill(nx * ny * nz * nloc);
  std::vector<cf> noise = fill(nc * nc);
  for (int64_t k = 0; k < nc; ++k) noise[k * nc + k] += cf(3.0f, 0.0f);
  const kavrin::Dims13 cd{nx, c1, c2, nc, 1, 1, 1, nloc, 1, 1, 1, 1, 1};
  const kavrin::Dims13 sd{nx, ny, nz, nc, 1, 1, 1, nloc, 1, 1, 1, 1, 1};
  const kavrin::Dims13 rd{nx, c1, c2, nc, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  const kavrin::Dims13 bd{nx, ny, nz, 1, 1, 1, 1, nloc, 1, 1, 1, 1, 1};
  const kavrin::Dims13 nd{nc, nc, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  const kavrin::Dims13 od{nx, ny, nz, 1, 1, 1, 1, nloc, 1, 1, 1, 1, 1};
  const KavrinObj obj({nx, ny, nz});
  auto run = [&](int threads) {
    std::vector<cf> out(nx * ny * nz * nloc);
    const ThreadCount scope(threads);
    float* o = reinterpret_cast<float*>(out.data());
    EXPECT_EQ(obj.sense_recon({parts_of(coil), cd}, {parts_of(sens), sd}, {parts_of(noise), nd}, {parts_of(ref), rd},
                              {parts_of(body), bd}, 0.5, {real_part(o), imag_part(o), od}),
              kavrin::ReconFault::none);
    return out;
  };
  const std::vector<cf> one = run(1);
  const std::vector<cf> many = run(ThreadCount::many());
  const std::vector<cf> odd = run(5);
  EXPECT_EQ(std::memcmp(one.data(), many.data(), one.size() * sizeof(cf)), 0);
  EXPECT_EQ(std::memcmp(one.data(), odd.data(), one.size() * sizeof(cf)), 0);
  std::size_t nonzero = 0;
  for (const cf& z : one) nonzero += z != cf(0.0f, 0.0f);
  EXPECT_EQ(nonzero, one.size());
}
