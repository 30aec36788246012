/*
 * Tests grid_kspace, which spreads weighted samples at 3-D positions over an oversampled grid.
 * Case prepares what a call needs, in order: the grid size, then the shape parameter, then the
 * kernel table and normalisation that depend on it. The tests cover samples that must leave no
 * trace, the exact number of grid points reached, and equal output for different storage layouts
 * and thread counts.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "GridSize.h"
#include "Gridding.h"
#include "KaiserBessel.h"
#include "Strided.h"
#include "ThreadCount.h"

namespace {

using View = Strided<const float>;
using OutView = Strided<float, 2>;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

struct Case {
  GridSize grid;
  float os, width;
  std::vector<double> kb;
  double norm;
  Case(float sx, float sy, float sz, float os_, float width_) : os(os_), width(width_) {
    const float s[3] = {sx, sy, sz};
    // EXPECT rather than ASSERT, because a fatal assertion returns from its function and cannot be
    // used in a constructor. The grid must be filled here, before the normalisation reads its size
    // and half.
    EXPECT_TRUE(make_grid_size(s, os, grid));
    const float beta = kb_shape_parameter(os, width);
    kb = calckbkernel(width, beta, kKernelTableSize);
    norm = kb_normalisation(grid.size, grid.half, os, width, beta);
  }
  // The first factor is widened so that the whole product is computed in std::size_t and not in 32
  // bits.
  std::size_t elements() const { return std::size_t{grid.size[0]} * grid.size[1] * grid.size[2]; }
};

// Grids real samples with real weights into a fresh interleaved output.
std::vector<float> grid_real(const Case& s, const std::vector<float>& kpos, const std::vector<float>& data,
                             const std::vector<float>& weight) {
  const int64_t m = static_cast<int64_t>(weight.size());
  // The number of columns follows from the sizes, 3 positions and 1 weight per sample; the inner
  // test avoids a division by zero when there are no samples.
  const int64_t n = static_cast<int64_t>(data.size()) / (m ? m : 1);
  // The vector starts at zero, so whatever is nonzero afterwards was put there by the call.
  std::vector<float> out(2 * s.elements() * n);
  grid_kspace(s.grid, s.kb, s.norm, s.os, s.width, View{kpos.data()}, View{data.data()}, View{}, View{weight.data()},
              View{}, m, n, real_part(out.data()), imag_part(out.data()));
  return out;
}

TEST(Gridding, UnusablePositionsContributeNothing) {
  const Case s(8, 8, 8, 2.0f, 3.0f);
  // The last two values lie just out of reach: 4 is half the grid's extent before oversampling,
  // 1.5 is half the kernel width, and 0.01 goes beyond both.
  const float bad[] = {kNaN, kInf, -kInf, 1e30f, -1e30f, 4.0f + 1.5f + 0.01f, -4.0f - 1.5f - 0.01f};
  for (float b : bad) {
    for (int axis = 0; axis < 3; ++axis) {
      // The other two coordinates stay at the centre, so only the tested axis can exclude the
      // sample.
      std::vector<float> kpos = {0.0f, 0.0f, 0.0f};
      kpos[axis] = b;
      const std::vector<float> out = grid_real(s, kpos, {1.0f}, {1.0f});
      for (float v : out) ASSERT_EQ(v, 0.0f) << b << " on axis " << axis;
    }
  }
}

TEST(Gridding, ZeroSamplesSkippedNaNSamplesSpread) {
  const Case s(4, 4, 4, 1.0f, 2.0f);
  const std::vector<float> kpos = {0, 0, 0};
  // 0 times NaN is NaN, so an output of zeros shows that a zero sample is skipped and not
  // multiplied by its weight.
  for (float v : grid_real(s, kpos, {0.0f}, {kNaN})) ASSERT_EQ(v, 0.0f);
  const std::vector<float> out = grid_real(s, kpos, {kNaN}, {1.0f});
  int nans = 0;
  for (std::size_t e = 0; e < s.elements(); ++e) {
    nans += std::isnan(out[2 * e]);
    ASSERT_EQ(out[2 * e + 1], 0.0f);  // real data, real weights: nothing in the imaginary part
  }
  // With width 2 and no oversampling the kernel reaches -1, 0 and 1 on each axis, and 3 x 3 x 3 =
  // 27.
  EXPECT_EQ(nans, 27);
}

TEST(Gridding, HugeKernelOnSmallGridIsClipped) {
  // Reach far beyond the grid on every side: every grid point gets a tap.
  const Case s(3, 2, 1, 1.0f, 40.0f);
  const std::vector<float> out = grid_real(s, {0, 0, 0}, {1.0f}, {1.0f});
  for (std::size_t e = 0; e < s.elements(); ++e) EXPECT_GT(out[2 * e], 0.0f) << e;
}

// Interleaved complex storage and split arrays of the same values give the same output.
TEST(Gridding, InterleavedAndSplitViewsAgree) {
  const Case s(12, 10, 6, 1.5f, 3.0f);
  std::mt19937 rng(7);
  // The z axis ends at 3 and the kernel reaches 1.5 further, so positions up to 6 give a mix of
  // samples used in full, clipped and out of reach.
  std::uniform_real_distribution<float> pos(-6, 6), val(-1, 1);
  const int64_t m = 40, n = 3;
  std::vector<float> kpos(3 * m), d_re(m * n), d_im(m * n), w_re(m), w_im(m);
  for (float& v : kpos) v = pos(rng);
  for (int64_t e = 0; e < m * n; ++e) d_re[e] = val(rng), d_im[e] = val(rng);
  for (int64_t i = 0; i < m; ++i) w_re[i] = val(rng), w_im[i] = val(rng);
  std::vector<float> d_il(2 * m * n), w_il(2 * m), kpos_il(6 * m);
  for (int64_t e = 0; e < m * n; ++e) d_il[2 * e] = d_re[e], d_il[2 * e + 1] = d_im[e];
  for (int64_t i = 0; i < m; ++i) w_il[2 * i] = w_re[i], w_il[2 * i + 1] = w_im[i];
  // The slots between the positions hold 1e9, far off the grid, so reading one of them as a
  // coordinate would lose the sample and change the output.
  for (int64_t e = 0; e < 3 * m; ++e) kpos_il[2 * e] = kpos[e], kpos_il[2 * e + 1] = 1e9f;
  const std::size_t count = s.elements() * n;
  std::vector<float> split_re(count), split_im(count), il(2 * count);
  grid_kspace(s.grid, s.kb, s.norm, s.os, s.width, View{kpos.data()}, View{d_re.data()}, View{d_im.data()},
              View{w_re.data()}, View{w_im.data()}, m, n, Strided<float>{split_re.data()},
              Strided<float>{split_im.data()});
  // Through pointers to const, real_part and imag_part give read-only views, as grid_kspace takes
  // for its inputs.
  const float* cd = d_il.data();
  const float* cw = w_il.data();
  const float* ck = kpos_il.data();
  grid_kspace(s.grid, s.kb, s.norm, s.os, s.width, real_part(ck), real_part(cd), imag_part(cd), real_part(cw),
              imag_part(cw), m, n, real_part(il.data()), imag_part(il.data()));
  double energy = 0;
  for (std::size_t e = 0; e < count; ++e) {
    ASSERT_EQ(il[2 * e], split_re[e]) << e;
    ASSERT_EQ(il[2 * e + 1], split_im[e]) << e;
    energy += std::fabs(split_re[e]) + std::fabs(split_im[e]);
  }
  // Two outputs of nothing but zeros would also agree, so some signal is required.
  EXPECT_GT(energy, 0);
}

// Kernel values and columns are worked out on several threads: every thread
// count gives the same output bit for bit, one column or many, over more than
// one block of samples.
TEST(Gridding, ThreadCountDoesNotChangeTheOutput) {
  const Case s(16, 12, 4, 2.0f, 2.0f);
  std::mt19937 rng(5);
  std::uniform_real_distribution<float> pos(-8, 8), val(-1, 1);
  const int64_t m = gridding_detail::kBlockSamples + 4500;
  for (int64_t n : {1, 3, 9}) {
    std::vector<float> kpos(3 * m), d(2 * m * n), w(m);
    for (float& v : kpos) v = pos(rng);
    for (float& v : d) v = val(rng);
    for (float& v : w) v = val(rng);
    // Zero samples and samples out of reach leave unused slots in a block.
    for (int64_t i = 0; i < m; i += 7) kpos[i] = 1e6f;
    for (int64_t e = 0; e < 2 * m * n; e += 11) d[e] = d[e + 1] = 0.0f;
    auto run = [&](int threads) {
      // The scope ends with the lambda, so the former thread count is back before the next run.
      const ThreadCount scope(threads);
      std::vector<float> out(2 * s.elements() * n);
      grid_kspace(s.grid, s.kb, s.norm, s.os, s.width, View{kpos.data()}, real_part<const float>(d.data()),
                  imag_part<const float>(d.data()), View{w.data()}, View{}, m, n, real_part(out.data()),
                  imag_part(out.data()));
      return out;
    };
    const std::vector<float> one = run(1);
    const std::vector<float> many = run(ThreadCount::many());
    ASSERT_EQ(one.size(), many.size());
    // Float sums depend on the order of their terms, so exact equality also requires that the
    // order of additions at a grid point has no effect that varies with the threads.
    for (std::size_t e = 0; e < one.size(); ++e) ASSERT_EQ(one[e], many[e]) << "n " << n << " element " << e;
  }
}
}  // namespace
