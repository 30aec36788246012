#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <vector>

#include "Extrapolate.h"
#include "SignalMask.h"

namespace {

struct Image {
  std::size_t rows, cols;
  std::vector<cfloat> S, B;
  std::vector<int32_t> support;
  Image(std::size_t r, std::size_t c, cfloat b = {1.0f, 0.0f})
      : rows(r), cols(c), S(r * c), B(r * c, b), support(r * c) {}
  cfloat& s(std::size_t r, std::size_t c) { return S[r + c * rows]; }
  void run(const moltrav_pars& p) {
    for (std::size_t g = 0; g < S.size(); ++g) support[g] = S[g] != cfloat(0.0f, 0.0f);
    extrapolate_sensitivity(S.data(), B.data(), support.data(), rows, cols, p);
  }
};

moltrav_pars extrap_pars(int32_t method, int32_t rings, int32_t half = 4, int32_t sigma = 2) {
  moltrav_pars p = default_moltrav_pars();
  p[extrap_method] = method;
  p[max_rings] = rings;
  p[extrap_half_width] = half;
  p[extrap_sigma] = sigma;
  return p;
}

std::vector<int32_t> dilated(std::vector<int32_t> m, std::size_t rows, std::size_t cols, int times) {
  for (int k = 0; k < times; ++k) shift(m.data(), rows, cols);
  return m;
}

TEST(Extrapolate, NothingToDo) {
  struct Case {
    const char* what;
    bool full;
    bool empty;
    moltrav_pars pars;
  };
  const std::vector<Case> cases = {{"no rings", false, false, extrap_pars(1, 0)},
                                   {"negative rings", false, false, extrap_pars(3, -2)},
                                   {"full support", true, false, extrap_pars(1, 5)},
                                   {"empty support", false, true, extrap_pars(2, 5)}};
  for (const Case& c : cases) {
    Image im(9, 8, {2.0f, -1.0f});
    for (std::size_t g = 0; g < im.S.size(); ++g) {
      const bool in = c.full || (!c.empty && g % 9 >= 3 && g % 9 <= 5 && g / 9 >= 3 && g / 9 <= 4);
      if (in) im.S[g] = cfloat(1.0f + 0.01f * float(g), 0.5f);
      im.B[g] += cfloat(0.1f * float(g % 5), 0.0f);
    }
    const Image before = im;
    im.run(c.pars);
    EXPECT_EQ(im.S, before.S) << c.what;
    EXPECT_EQ(im.B, before.B) << c.what;
  }
}

TEST(Extrapolate, BodyFillAndOtherMethods) {
  // Methods other than 1-3 grow the support and fill B but write no estimate;
  // method 1 with half-width 0 finds no previous-support neighbour either.
  for (const moltrav_pars& p : {extrap_pars(0, 2), extrap_pars(4, 2), extrap_pars(1, 2, 0)}) {
    Image im(7, 7, {2.0f, 4.0f});
    im.s(3, 3) = cfloat(1.0f, 1.0f);
    im.run(p);
    // Pass 1: ring of 8 around (3,3) gets half the mean (2, 4) -> (1, 2).
    // Pass 2: mean over 49 pixels, 8 of them (1, 2), halved; 16 new pixels.
    const cfloat fill1(1.0f, 2.0f);
    const cfloat fill2(float((41 * 2.0 + 8 * 1.0) / 49 / 2), float((41 * 4.0 + 8 * 2.0) / 49 / 2));
    for (std::size_t c = 0; c < 7; ++c) {
      for (std::size_t r = 0; r < 7; ++r) {
        const long d = std::max(std::labs(long(r) - 3), std::labs(long(c) - 3));
        const cfloat b = im.B[r + c * 7];
        if (d == 1) {
          EXPECT_EQ(b, fill1);
        } else if (d == 2) {
          EXPECT_NEAR(std::abs(b - fill2), 0.0f, 1e-6f);
        } else {
          EXPECT_EQ(b, cfloat(2.0f, 4.0f));
        }
        EXPECT_EQ(im.S[r + c * 7], d == 0 ? cfloat(1.0f, 1.0f) : cfloat(0.0f, 0.0f));
      }
    }
  }
}

TEST(Extrapolate, Method1ContinuesAPlane) {
  const std::size_t rows = 30, cols = 26;
  Image im(rows, cols);
  const cfloat a(0.7f, 0.2f), bx(0.03f, -0.02f), cy(-0.01f, 0.025f);
  std::vector<int32_t> disk(rows * cols);
  for (std::size_t c = 0; c < cols; ++c) {
    for (std::size_t r = 0; r < rows; ++r) {
      const float dr = float(r) - 14.0f, dc = float(c) - 12.0f;
      if (dr * dr + dc * dc <= 36.0f) {
        im.s(r, c) = a + bx * float(c) + cy * float(r);
        im.B[r + c * rows] = cfloat(1.0f + 0.02f * float(r), 0.01f * float(c));
        disk[r + c * rows] = 1;
      }
    }
  }
  im.run(default_moltrav_pars());
  const std::vector<int32_t> grown = dilated(disk, rows, cols, 5);
  for (std::size_t c = 0; c < cols; ++c) {
    for (std::size_t r = 0; r < rows; ++r) {
      const cfloat want = grown[r + c * rows] ? a + bx * float(c) + cy * float(r) : cfloat(0.0f, 0.0f);
      EXPECT_LT(std::abs(im.s(r, c) - want), 1e-4f) << r << "," << c;
    }
  }
}

TEST(Extrapolate, Method2WeightedMean) {
  // Previous support (5,5) = 1 and (5,6) = 3 with B = 1: weights are the
  // Gaussian times |B / S|. Ring pixel (5,7) sees offsets x = -1 and x = -2.
  Image im(11, 11);
  im.s(5, 5) = cfloat(1.0f, 0.0f);
  im.s(5, 6) = cfloat(3.0f, 0.0f);
  im.run(extrap_pars(2, 1));
  const double g1 = std::exp(-1.0 / 4.0), g4 = std::exp(-4.0 / 4.0);
  const double w3 = g1 / 3.0, w1 = g4;
  EXPECT_NEAR(im.s(5, 7).real(), (w3 * 3.0 + w1 * 1.0) / (w3 + w1), 1e-6);
  EXPECT_EQ(im.s(5, 7).imag(), 0.0f);
  EXPECT_EQ(im.s(5, 8), cfloat(0.0f, 0.0f));  // second ring not reached in one pass

  // All neighbour weights 0 (B = 0 there): the mean is 0.
  Image zero(9, 9, {0.0f, 0.0f});
  zero.s(4, 4) = cfloat(2.0f, 1.0f);
  zero.run(extrap_pars(2, 1));
  EXPECT_EQ(zero.s(4, 5), cfloat(0.0f, 0.0f));
}

TEST(Extrapolate, Method3Bounds) {
  // Columns 2 and 3 hold -10 and +10: the plane continues to +-30 beyond, which
  // exceeds twice the largest magnitude and is held at +-20.
  Image steep(8, 8);
  for (std::size_t r = 0; r < 8; ++r) {
    steep.s(r, 2) = cfloat(-10.0f, 0.0f);
    steep.s(r, 3) = cfloat(10.0f, 0.0f);
  }
  steep.run(extrap_pars(3, 1));
  for (std::size_t r = 0; r < 8; ++r) {
    EXPECT_NEAR(steep.s(r, 4).real(), 20.0f, 1e-3f);
    EXPECT_NEAR(steep.s(r, 1).real(), -20.0f, 1e-3f);
    EXPECT_NEAR(steep.s(r, 4).imag(), 0.0f, 1e-4f);
    EXPECT_EQ(steep.s(r, 0), cfloat(0.0f, 0.0f));
  }

  // An isolated small value: the fit is singular (0), the mean is the value,
  // which lies below lo = min + 0.1 (max - min) and is raised to lo, phase kept.
  Image small(16, 16);
  const cfloat tiny = std::polar(0.1f, 0.7f);
  small.s(2, 2) = tiny;
  small.s(12, 12) = cfloat(10.0f, 0.0f);
  small.run(extrap_pars(3, 1));
  const float lo = float(double(0.1f) + 0.1 * double(10.0f - 0.1f));
  for (std::size_t c = 1; c <= 3; ++c) {
    for (std::size_t r = 1; r <= 3; ++r) {
      if (r == 2 && c == 2) continue;
      EXPECT_NEAR(std::abs(small.s(r, c)), lo, 1e-5f);
      EXPECT_NEAR(std::arg(small.s(r, c)), 0.7f, 1e-5f);
      EXPECT_NEAR(std::abs(small.s(r + 10, c + 10) - cfloat(10.0f, 0.0f)), 0.0f, 1e-5f);
    }
  }

  // Fit and mean both 0 (all weights 0): equal magnitudes pick the fit, and a
  // zero candidate stays 0 instead of turning into not-a-number.
  Image zero(9, 9, {0.0f, 0.0f});
  zero.s(4, 4) = cfloat(2.0f, 1.0f);
  zero.s(4, 5) = cfloat(1.0f, 1.0f);
  zero.run(extrap_pars(3, 1));
  EXPECT_EQ(zero.s(3, 4), cfloat(0.0f, 0.0f));
  EXPECT_EQ(zero.s(5, 6), cfloat(0.0f, 0.0f));
}

TEST(Extrapolate, DefaultsGrowFiveRings) {
  Image im(31, 33);
  std::vector<int32_t> block(31 * 33);
  for (std::size_t c = 15; c <= 17; ++c) {
    for (std::size_t r = 14; r <= 16; ++r) {
      im.s(r, c) = cfloat(0.5f, -0.25f);
      block[r + c * 31] = 1;
    }
  }
  im.run(default_moltrav_pars());
  const std::vector<int32_t> grown = dilated(block, 31, 33, 5);
  for (std::size_t g = 0; g < im.S.size(); ++g) {
    if (grown[g]) {
      EXPECT_LT(std::abs(im.S[g] - cfloat(0.5f, -0.25f)), 1e-5f) << g;
    } else {
      EXPECT_EQ(im.S[g], cfloat(0.0f, 0.0f)) << g;
    }
  }
}

}  // namespace
