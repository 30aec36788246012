/*
 * Smooths a sensitivity image by replacing each non-zero pixel with the centre value of a plane
 * fitted to its neighbourhood. A FitWindow holds the clipped offsets and Gaussian weights for one
 * image size; for each pixel gather_window copies the usable neighbours into a FitRows buffer,
 * which weighted_plane_fit reduces to one complex value. The extrapolation uses the same window,
 * weight and fit functions for its new ring pixels.
 */
#include "PlaneFit.h"

#include <Eigen/Dense>
#include <algorithm>
#include <cmath>

namespace {

// The offsets along an axis of extent pixels that can reach inside the image
// run from -half to half (half_width >= 0).
int64_t reachable_half(int32_t half_width, std::size_t extent) {
  return std::min<int64_t>(half_width, extent == 0 ? 0 : static_cast<int64_t>(extent) - 1);
}

}  // namespace

std::size_t FitWindow::entries(int32_t half_width, std::size_t rows, std::size_t cols) {
  if (half_width < 0) return 0;
  // Half-width 4 over 3 rows and 10 columns clips to 2 and 4, giving (2 * 4 + 1) * (2 * 2 + 1) =
  // 45 offsets. maps_memory sizes its estimate with this count, so it must match what the
  // constructor pushes.
  return static_cast<std::size_t>((2 * reachable_half(half_width, cols) + 1) *
                                  (2 * reachable_half(half_width, rows) + 1));
}

FitWindow::FitWindow(int32_t half_width, int32_t sigma, std::size_t rows, std::size_t cols) {
  // half_x and half_y stay -1, which makes the loops of gather_window run from 1 to -1, so nothing
  // is gathered.
  if (half_width < 0) return;
  half_x = reachable_half(half_width, cols);
  half_y = reachable_half(half_width, rows);
  const float s = static_cast<float>(sigma);
  const float ss = s * s;
  gauss.reserve(entries(half_width, rows, cols));
  for (int64_t x = -half_x; x <= half_x; ++x) {
    for (int64_t y = -half_y; y <= half_y; ++y) {
      const float fx = static_cast<float>(x);
      const float fy = static_cast<float>(y);
      gauss.push_back(std::exp(-(fy * fy + fx * fx) / ss));
    }
  }
}

cfloat weighted_plane_fit(const FitRows& rows) {
  using Eigen::ArrayXf;
  using Eigen::Map;
  const Eigen::Index k = static_cast<Eigen::Index>(rows.k);
  const Map<const ArrayXf> x(rows.x.data(), k), y(rows.y.data(), k), w(rows.w.data(), k);
  const Map<const ArrayXf> wx(rows.wx.data(), k), wy(rows.wy.data(), k);
  // N = Wa * A, Wa = (w; wx; wy) row-wise, A = (1, x, y) column-wise.
  const float s1 = w.sum(), sx = wx.sum(), sy = wy.sum();
  Eigen::Matrix3f n;
  n << s1, sx, sy, sx, (wx * x).sum(), (wx * y).sum(), sy, (wy * x).sum(), (wy * y).sum();
  const Eigen::PartialPivLU<Eigen::Matrix3f> lu(n);
  // A lone pixel of weight 2 at offset (0, 0) gives N = diag(2, 0, 0), so the result is 0. The
  // test also keeps zero pivots out of the divisions below.
  if (lu.determinant() == 0.0f) return {0.0f, 0.0f};
  // Only row 0 of P = N^-1 Wa is needed (the plane's value at the window
  // centre), so only row 0 of N^-1 = U^-1 L^-1 P is formed from the factors.
  const Eigen::Matrix3f& f = lu.matrixLU();
  // The packed factors hold U on and above the diagonal and L below it, its unit diagonal implied.
  // First z U = (1, 0, 0) is solved left to right, then t L = z right to left; the permutation
  // finally undoes the row exchanges.
  const float z0 = 1.0f / f(0, 0);
  const float z1 = -(z0 * f(0, 1)) / f(1, 1);
  const float z2 = -(z0 * f(0, 2) + z1 * f(1, 2)) / f(2, 2);
  const float t1 = z1 - z2 * f(2, 1);
  const Eigen::RowVector3f t(z0 - t1 * f(1, 0) - z2 * f(2, 0), t1, z2);
  const Eigen::RowVector3f inv0 = t * lu.permutationP();
  const auto p = inv0(0) * w + inv0(1) * wx + inv0(2) * wy;
  const Map<const ArrayXf> vre(rows.vre.data(), k), vim(rows.vim.data(), k);
  return {(p * vre).sum(), (p * vim).sum()};
}

void weight_image(const cfloat* b, const cfloat* s, float* weight, std::size_t n) {
  for (std::size_t k = 0; k < n; ++k) {
    const float w = magnitude(divide_unscaled(b[k], s[k]));
    weight[k] = std::isnan(w) ? 0.0f : w;
  }
}

void gather_window(const FitWindow& win, int64_t r, int64_t c, std::size_t rows, std::size_t cols, const int32_t* in,
                   const float* weight, const cfloat* S, FitRows& fit) {
  const int64_t span_y = 2 * win.half_y + 1;
  const int64_t x0 = std::max(-win.half_x, -c);
  const int64_t x1 = std::min(win.half_x, static_cast<int64_t>(cols) - 1 - c);
  const int64_t y0 = std::max(-win.half_y, -r);
  const int64_t y1 = std::min(win.half_y, static_cast<int64_t>(rows) - 1 - r);
  fit.k = 0;
  for (int64_t x = x0; x <= x1; ++x) {
    const std::size_t col = static_cast<std::size_t>(c + x) * rows;
    // Points at the weight of row offset 0 in column offset x, so gx[y] is valid for negative y
    // too.
    const float* gx = win.gauss.data() + (x + win.half_x) * span_y + win.half_y;
    for (int64_t y = y0; y <= y1; ++y) {
      const std::size_t h = col + static_cast<std::size_t>(r + y);
      // push does not check bounds: fit needs a capacity of at least win.gauss.size().
      if (in[h] > 0) fit.push(static_cast<float>(x), static_cast<float>(y), gx[y] * weight[h], S[h]);
    }
  }
}

void fit_sensitivity(const cfloat* S, const cfloat* B, cfloat* R, int32_t* support, std::size_t rows, std::size_t cols,
                     const moltrav_pars& pars) {
  const FitWindow win(pars[fit_half_width], pars[fit_sigma], rows, cols);
  const std::size_t n = rows * cols;
  std::vector<float> weight(n);
  weight_image(B, S, weight.data(), n);
  for (std::size_t g = 0; g < n; ++g) support[g] = S[g] != cfloat(0.0f, 0.0f) ? 1 : 0;

  FitRows fit(win.gauss.size());
  for (std::size_t g = 0; g < n; ++g) {
    if (support[g] == 0) continue;
    gather_window(win, static_cast<int64_t>(g % rows), static_cast<int64_t>(g / rows), rows, cols, support,
                  weight.data(), S, fit);
    // R must not share storage with S, because later windows still read the unsmoothed S here.
    R[g] = weighted_plane_fit(fit);
  }
}
