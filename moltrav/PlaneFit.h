// Weighted local plane fit of complex single-precision images (rows x cols,
// column-major) and the smoothing of a sensitivity image built on it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Complex.h"
#include "MoltravPars.h"

// Square window of offsets around a pixel: column offset x outer, row offset y
// inner, each with the Gaussian weight exp(-(x^2 + y^2) / (sigma * sigma)).
// Offsets that cannot reach inside a rows x cols image are left out (they would
// never be gathered), which bounds the list for any half-width; a negative
// half-width gives no offsets.
struct FitWindow {
  FitWindow(int32_t half_width, int32_t sigma, std::size_t rows, std::size_t cols);
  // Number of offsets of the window of half_width over a rows x cols image.
  static std::size_t entries(int32_t half_width, std::size_t rows, std::size_t cols);
  int64_t half_x = -1;       // column offsets run -half_x .. half_x
  int64_t half_y = -1;       // row offsets run -half_y .. half_y
  std::vector<float> gauss;  // weight of position (x + half_x) * (2 half_y + 1) + (y + half_y)
};

// Rows of one weighted fit: design row (1, x, y), weight w, value v = vre + i vim;
// wx = w x and wy = w y are the second and third rows of the weighted design.
struct FitRows {
  // Floats held per row: the seven vectors below.
  static constexpr std::size_t kFloatsPerRow = 7;
  std::vector<float> x, y, w, wx, wy, vre, vim;
  std::size_t k = 0;
  explicit FitRows(std::size_t capacity)
      : x(capacity), y(capacity), w(capacity), wx(capacity), wy(capacity), vre(capacity), vim(capacity) {}
  void push(float xm, float ym, float wm, cfloat vm) {
    x[k] = xm;
    y[k] = ym;
    w[k] = wm;
    wx[k] = wm * xm;
    wy[k] = wm * ym;
    vre[k] = vm.real();
    vim[k] = vm.imag();
    ++k;
  }
};

// Gathers into fit, in position order, the window pixels around (r, c) that
// lie inside the image and have in > 0: design row (1, x, y), weight
// Gaussian x weight image, value S.
void gather_window(const FitWindow& win, int64_t r, int64_t c, std::size_t rows, std::size_t cols, const int32_t* in,
                   const float* weight, const cfloat* S, FitRows& fit);

// Value at offset (0, 0) of the plane c0 + c1 x + c2 y fitted by weighted least
// squares to the rows; 0 when the normal matrix has determinant exactly 0.
cfloat weighted_plane_fit(const FitRows& rows);

// |b / s| per pixel, not-a-number replaced by 0 (so s = 0 gives weight 0).
void weight_image(const cfloat* b, const cfloat* s, float* weight, std::size_t n);

// R = plane-fit value at every pixel where S is non-zero, from the non-zero
// S in the window weighted by Gaussian times |B / S|; other pixels of R are
// not written. support is rebuilt from S. Uses pars[fit_half_width], pars[fit_sigma].
void fit_sensitivity(const cfloat* S, const cfloat* B, cfloat* R, int32_t* support, std::size_t rows, std::size_t cols,
                     const moltrav_pars& pars);
