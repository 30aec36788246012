/*
 * Runs fit_sensitivity against three kinds of evidence: an independent double-precision
 * least-squares solve, images that already are a plane or a constant, and supports too thin to
 * determine a plane. Image owns the column-major buffers and lends them to each fit, so S has to
 * be filled first and R carries over from one fit to the next. Pixels where S is zero are outside
 * the support and keep their old R value, which is why the tests set R themselves wherever those
 * pixels are compared.
 */
#include <gtest/gtest.h>

#include <Eigen/Dense>
#include <cmath>
#include <complex>
#include <random>
#include <vector>

#include "PlaneFit.h"

namespace {

using cdouble = std::complex<double>;

// B starts at 1 and S at 0, so the support is empty until a test writes S, and an untouched B
// makes the weight depend on 1/|S| alone.
struct Image {
  std::size_t rows, cols;
  std::vector<cfloat> S, B, R;
  std::vector<int32_t> support;
  Image(std::size_t r, std::size_t c)
      : rows(r), cols(c), S(r * c), B(r * c, cfloat(1.0f, 0.0f)), R(r * c), support(r * c) {}
  cfloat& s(std::size_t r, std::size_t c) { return S[r + c * rows]; }
  void fit(const moltrav_pars& p) { fit_sensitivity(S.data(), B.data(), R.data(), support.data(), rows, cols, p); }
};

moltrav_pars fit_pars(int32_t half, int32_t sigma) {
  moltrav_pars p = default_moltrav_pars();
  p[fit_half_width] = half;
  p[fit_sigma] = sigma;
  return p;
}

// Independent reference: weighted least squares by a QR solve in double
// precision of sqrt(w)-scaled rows; 0 when the rows do not span a plane.
cdouble reference_fit(const Image& im, std::size_t r, std::size_t c, int half, double sigma) {
  // Each usable neighbour adds one row (1, x, y), with x the column offset and y the row offset
  // from the centre. The first coefficient is therefore the plane's value at the centre pixel
  // itself.
  std::vector<Eigen::Vector3d> a;
  std::vector<double> w;
  std::vector<cdouble> v;
  for (int x = -half; x <= half; ++x) {
    for (int y = -half; y <= half; ++y) {
      // Signed arithmetic matters here: at row 0 the offset -1 must give a negative index that can
      // be rejected, not a wrapped unsigned one.
      const long rr = static_cast<long>(r) + y, cc = static_cast<long>(c) + x;
      if (rr < 0 || cc < 0 || rr >= static_cast<long>(im.rows) || cc >= static_cast<long>(im.cols)) continue;
      const cfloat s = im.S[rr + cc * im.rows];
      if (s == cfloat(0.0f, 0.0f)) continue;
      const cdouble q = cdouble(im.B[rr + cc * im.rows]) / cdouble(s);
      a.emplace_back(1.0, x, y);
      // The Gaussian has no factor 2 in its exponent: offset (1, 1) with sigma 2 gives exp(-2/4),
      // about 0.61, which is then multiplied by |B/S|.
      w.push_back(std::exp(-(x * x + y * y) / (sigma * sigma)) * std::abs(q));
      v.push_back(cdouble(s));
    }
  }
  Eigen::MatrixXd A(a.size(), 3);
  Eigen::VectorXcd b(a.size());
  for (std::size_t m = 0; m < a.size(); ++m) {
    A.row(m) = std::sqrt(w[m]) * a[m].transpose();
    b(m) = std::sqrt(w[m]) * v[m];
  }
  const Eigen::ColPivHouseholderQR<Eigen::MatrixXd> qr(A);
  if (qr.rank() < 3) return 0.0;
  const Eigen::VectorXd re = qr.solve(b.real()), im_part = qr.solve(b.imag());
  return {re(0), im_part(0)};
}

TEST(PlaneFit, MatchesIndependentWeightedLeastSquares) {
  std::mt19937 gen(7);
  std::uniform_real_distribution<float> u(-1.0f, 1.0f);
  Image im(19, 23);
  for (std::size_t g = 0; g < im.S.size(); ++g) {
    // About 70 % of the pixels get a value, so windows contain gaps as well as being cut by the
    // borders.
    if (u(gen) > -0.4f) im.S[g] = cfloat(u(gen), u(gen));
    im.B[g] = cfloat(1.0f + 0.5f * u(gen), 0.3f * u(gen));
  }
  for (int half : {1, 2, 4}) {
    for (int sigma : {1, 2, 3}) {
      // Cleared because the comparison below expects 0 outside the support, where the fit writes
      // nothing.
      std::fill(im.R.begin(), im.R.end(), cfloat(0.0f, 0.0f));
      im.fit(fit_pars(half, sigma));
      for (std::size_t c = 0; c < im.cols; ++c) {
        for (std::size_t r = 0; r < im.rows; ++r) {
          const cdouble want = im.s(r, c) == cfloat(0.0f, 0.0f) ? 0.0 : reference_fit(im, r, c, half, sigma);
          // Single-precision normal equations: allow 1e-3 of the local scale.
          EXPECT_NEAR(std::abs(cdouble(im.R[r + c * im.rows]) - want), 0.0, 1e-3 * (1.0 + std::abs(want)))
              << half << " " << sigma << " at " << r << "," << c;
        }
      }
    }
  }
}

TEST(PlaneFit, ReproducesAPlaneAndAConstant) {
  Image im(15, 17);
  const cfloat a(0.8f, -0.3f), bx(0.05f, 0.02f), cy(-0.03f, 0.04f), k(0.25f, -1.5f);
  for (std::size_t c = 0; c < im.cols; ++c) {
    for (std::size_t r = 0; r < im.rows; ++r) im.s(r, c) = a + bx * float(c) + cy * float(r);
  }
  // A weighted fit to samples of an exact plane has zero residual whatever the weights, so the
  // border windows must reproduce it too.
  im.fit(default_moltrav_pars());
  for (std::size_t c = 0; c < im.cols; ++c) {
    for (std::size_t r = 0; r < im.rows; ++r) EXPECT_LT(std::abs(im.R[r + c * im.rows] - im.s(r, c)), 2e-5f);
  }
  std::fill(im.S.begin(), im.S.end(), k);
  im.fit(default_moltrav_pars());
  for (const cfloat& v : im.R) EXPECT_LT(std::abs(v - k), 1e-5f);
}

TEST(PlaneFit, DegenerateSupportsGiveZero) {
  const cfloat v(1.0f, 2.0f), keep(9.0f, 9.0f);
  struct Case {
    const char* what;
    std::vector<std::pair<int, int>> pixels;
    int32_t half;
  };
  // Each case leaves fewer than three independent equations: one pixel per window for half-width 0
  // and for pixels 8 apart, and a constant y or x offset for a single row or column.
  const std::vector<Case> cases = {
      {"half-width 0", {{3, 3}, {3, 4}, {4, 3}, {4, 4}}, 0},
      {"isolated pixels", {{1, 1}, {9, 9}}, 4},
      {"one row", {{5, 2}, {5, 3}, {5, 4}, {5, 5}}, 4},
      {"one column", {{2, 6}, {3, 6}, {4, 6}}, 4},
  };
  for (const Case& cs : cases) {
    Image im(12, 12);
    std::fill(im.R.begin(), im.R.end(), keep);
    for (auto [r, c] : cs.pixels) im.s(r, c) = v;
    im.fit(fit_pars(cs.half, 2));
    for (std::size_t g = 0; g < im.S.size(); ++g) {
      // Support pixels become 0; every other pixel keeps what the caller put in R.
      EXPECT_EQ(im.R[g], im.S[g] == cfloat(0.0f, 0.0f) ? keep : cfloat(0.0f, 0.0f)) << cs.what << " " << g;
    }
    for (std::size_t g = 0; g < im.S.size(); ++g) EXPECT_EQ(im.support[g], im.S[g] != cfloat(0.0f, 0.0f));
  }
}

TEST(PlaneFit, NegativeAndHugeHalfWidths) {
  Image im(6, 5);
  for (std::size_t g = 0; g < im.S.size(); ++g) im.S[g] = cfloat(1.0f + 0.1f * float(g), 0.5f);
  im.fit(fit_pars(-3, 2));
  for (const cfloat& r : im.R) EXPECT_EQ(r, cfloat(0.0f, 0.0f));
  // A window wider than the image gathers the same pixels as one just as wide.
  Image wide = im;
  // From any pixel of a 6 x 5 image, 5 steps reach the far side. For the huge value, 2 * half + 1
  // would not fit in int32_t.
  im.fit(fit_pars(5, 2));
  wide.fit(fit_pars(2000000000, 2));
  EXPECT_EQ(wide.R, im.R);
}

TEST(PlaneFit, WeightImage) {
  const std::vector<cfloat> b = {{3.0f, 4.0f}, {1.0f, 0.0f}, {0.0f, 0.0f}, {2.0f, 0.0f}};
  const std::vector<cfloat> s = {{1.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 2.0f}};
  std::vector<float> w(4);
  // The weight is |b| / |s|, so |3 + 4i| / 1 = 5 and 2 / |2i| = 1; where s is 0 the weight is 0
  // even if b is not.
  weight_image(b.data(), s.data(), w.data(), 4);
  EXPECT_EQ(w, (std::vector<float>{5.0f, 0.0f, 0.0f, 1.0f}));
}

}  // namespace
