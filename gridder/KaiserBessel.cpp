#include "KaiserBessel.h"

#include <cassert>
#include <cmath>

namespace {

// Abramowitz and Stegun 9.8.1: I0(x) = sum a_k (x / 3.75)^(2k), |x| < 3.75.
constexpr double kSmallCoef[] = {1.0, 3.5156229, 3.0899424, 1.2067492, 0.2659732, 0.0360768, 0.0045813};
// Abramowitz and Stegun 9.8.2: sqrt(x) exp(-x) I0(x) = sum b_k (3.75 / x)^k, x >= 3.75.
constexpr double kLargeCoef[] = {0.39894228,  0.01328592, 0.00225319,  -0.00157565, 0.00916281,
                                 -0.02057706, 0.02635537, -0.01647633, 0.00392377};
constexpr double kBesselSplit = 3.75;
constexpr double kPi = 3.141592653589793;
// Shape parameter beta = pi * sqrt(a) with a = (os - 1/2)^2 (2W / os)^2 - 0.8.
constexpr double kShapeOffset = 0.8;

template <std::size_t N>
double horner(const double (&c)[N], double t) {
  double s = c[N - 1];
  for (std::size_t k = N - 1; k-- > 0;) s = s * t + c[k];
  return s;
}

}  // namespace

double bessi0(double x) {
  const double ax = std::fabs(x);
  if (ax < kBesselSplit) {
    const double t = x / kBesselSplit;
    return horner(kSmallCoef, t * t);
  }
  // NaN fails the comparison above and comes out NaN here.
  return std::exp(ax) / std::sqrt(ax) * horner(kLargeCoef, kBesselSplit / ax);
}

std::vector<double> calckbkernel(float width, float beta, int n) {
  assert(n >= 2);
  std::vector<double> kb(n);
  const double w = width;
  for (int i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / static_cast<double>(n - 1) * w * 0.5;
    const double r = (t + t) / w;
    kb[i] = bessi0(std::sqrt(1.0 - r * r) * static_cast<double>(beta));
  }
  return kb;
}

float kb_shape_parameter(float os, float width) {
  const double o = os;
  const double w2 = static_cast<float>(2.0f * width);
  const double a = (o - 0.5) * (o - 0.5) * ((w2 * w2) / (o * o)) - kShapeOffset;
  if (a > 0 || std::isnan(a)) return static_cast<float>(kPi * std::sqrt(a));
  return static_cast<float>(kPi * std::sqrt(w2 * w2 * 0.25 - kShapeOffset));
}

double kb_axis_sum(uint32_t k, int64_t h, float os, float width, float beta) {
  // The reach is clipped in floating point, so a huge W * os never reaches an integer conversion.
  const double c0 = std::ceil(static_cast<double>(-0.5f * width * os));
  const double lo = std::fmax(c0, static_cast<double>(-h));
  const double hi = std::fmin(-c0, static_cast<double>(k) - static_cast<double>(h) - 1.0);
  double s = 0;
  for (int64_t g = static_cast<int64_t>(lo); static_cast<double>(g) <= hi; ++g) {
    const double u = static_cast<double>(g) / os;
    const double r = (u + u) / width;
    // Rounding of W * os can put the outermost point a hair beyond W / 2; that is the kernel's edge.
    s += bessi0(std::sqrt(std::fmax(0.0, 1.0 - r * r)) * static_cast<double>(beta));
  }
  return s;
}

double kb_normalisation(const uint32_t size[3], const int64_t half[3], float os, float width, float beta) {
  const double sx = kb_axis_sum(size[0], half[0], os, width, beta);
  const double sy = kb_axis_sum(size[1], half[1], os, width, beta);
  const double sz = kb_axis_sum(size[2], half[2], os, width, beta);
  return 1.0 / (sz * sy * sx);
}
