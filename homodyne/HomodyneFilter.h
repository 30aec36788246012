// Homodyne partial-Fourier weighting of k-space volumes: the per-axis weight and
// crop pair, the crop of the symmetric centre and the in-place weighting.
#pragma once

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <vector>

#include "Pairs.h"

// Results of calculate_filter and homodyne_axis_filter, as signed 32-bit
// values: 1 accepted, 0 rejected.
enum class FilterStatus : int32_t {
  rejected = 0,
  accepted = 1,
  outside = -1,  // accepted by the sampled-fraction test, but a mark lies off the axis
};

// Sampled-fraction window of an accepted range: kMinFraction <= frac < kMaxFraction.
constexpr double kMinFraction = 0.55;
constexpr double kMaxFraction = 1.0;
// Ranges with |first + second| at most this are taken as symmetric.
constexpr double kSymmetricSum = 1.0;

// Axis of n samples (k = ceil(-n/2) ... ceil(n/2) - 1), range = {first, second}
// in k units. On acceptance writes the n weights (0 below kmin, a ramp through
// the doubly measured band, 2 from -kmin on) and the crop pair {iA, iB}, and
// returns accepted; otherwise writes nothing. weights may be null when only the
// crop pair is wanted. A range accepted by the fraction test whose marks kmin,
// 0 or -kmin lie off the searched positions returns outside.
FilterStatus calculate_filter(int32_t n, const double* range, float* weights, int32_t* pair);

// One axis of the filter: range absent (null) or nearly symmetric leaves the
// axis unfiltered with the crop pair {0, n - 1}; otherwise as calculate_filter,
// a rejected range also giving {0, n - 1}.
FilterStatus homodyne_axis_filter(int32_t n, const double* range, float* weights, int32_t* pair);

// Copies, for every volume, the box first[d] ... first[d] + osize[d] - 1 of the
// data (sizes n[0..2], volumes after one another) into the output (sizes
// osize[0..2]). The imaginary views may be absent; then the output's imaginary
// part is left as it is.
template <class In, class Out>
void crop_volumes(In re, In im, const std::array<int64_t, 3>& n, int64_t volumes, const std::array<int64_t, 3>& first,
                  const std::array<int64_t, 3>& osize, Out ore, Out oim) {
  const int64_t vol_in = n[0] * n[1] * n[2];
  const int64_t vol_out = osize[0] * osize[1] * osize[2];
  // Both parts of interleaved arrays: rows copy as blocks of (re, im) pairs.
  const float* const pairs = pair_base(re, im);
  float* const out_pairs = pair_base(ore, oim);
  for (int64_t v = 0; v < volumes; ++v) {
    for (int64_t k = 0; k < osize[2]; ++k) {
      for (int64_t j = 0; j < osize[1]; ++j) {
        const int64_t src = v * vol_in + first[0] + n[0] * ((first[1] + j) + n[1] * (first[2] + k));
        const int64_t dst = v * vol_out + osize[0] * (j + osize[1] * k);
        if (pairs && out_pairs) {
          std::copy(pairs + 2 * src, pairs + 2 * (src + osize[0]), out_pairs + 2 * dst);
          continue;
        }
        for (int64_t i = 0; i < osize[0]; ++i) ore[dst + i] = re[src + i];
        if (im && oim) {
          for (int64_t i = 0; i < osize[0]; ++i) oim[dst + i] = im[src + i];
        }
      }
    }
  }
}

// Multiplies every element (i, j, k) of every volume, both parts, by
// power((wx[i] * wy[j]) * wz[k]), in place; volumes run in parallel, one
// thread each.
template <class View, class Power>
void weight_volumes_by(View re, View im, const std::array<int64_t, 3>& n, int64_t volumes, const std::vector<float>& wx,
                       const std::vector<float>& wy, const std::vector<float>& wz, Power power) {
  const int64_t vol = n[0] * n[1] * n[2];
  float* const pairs = pair_base(re, im);
#pragma omp parallel for schedule(static)
  for (int64_t v = 0; v < volumes; ++v) {
    for (int64_t k = 0; k < n[2]; ++k) {
      for (int64_t j = 0; j < n[1]; ++j) {
        const int64_t row = v * vol + n[0] * (j + n[1] * k);
        const float wyj = wy[j];
        const float wzk = wz[k];
        if (pairs) {
          float* const p = pairs + 2 * row;
          for (int64_t i = 0; i < n[0]; ++i) {
            const float f = power((wx[i] * wyj) * wzk);
            p[2 * i] *= f;
            p[2 * i + 1] *= f;
          }
        } else if (im) {
          for (int64_t i = 0; i < n[0]; ++i) {
            const float f = power((wx[i] * wyj) * wzk);
            re[row + i] *= f;
            im[row + i] *= f;
          }
        } else {
          for (int64_t i = 0; i < n[0]; ++i) re[row + i] *= power((wx[i] * wyj) * wzk);
        }
      }
    }
  }
}

// The weight raised to the exponent e = 1 / count: w^e in double, rounded to
// single. e = 1 and e = 1/2 have exact shortcuts: pow(w, 1) is w, and the
// double square root of a single rounds to the same single as pow(w, 0.5)
// within its error bound, since the root of a 24-bit value never lies within
// 2^-50 (relative) of a single rounding boundary.
struct HomodyneIdentity {
  float operator()(float w) const { return w; }
};
struct HomodyneSquareRoot {
  float operator()(float w) const { return static_cast<float>(std::sqrt(static_cast<double>(w))); }
};
struct HomodynePower {
  double e;
  float operator()(float w) const { return static_cast<float>(std::pow(static_cast<double>(w), e)); }
};

// In-place weighting by the combined weight raised to 1/count, the exponent
// divided in single precision. count 0 leaves the data as it is: every weight
// is 1 then.
template <class View>
void weight_volumes(View re, View im, const std::array<int64_t, 3>& n, int64_t volumes, const std::vector<float>& wx,
                    const std::vector<float>& wy, const std::vector<float>& wz, int32_t count) {
  assert(static_cast<int64_t>(wx.size()) == n[0] && static_cast<int64_t>(wy.size()) == n[1] &&
         static_cast<int64_t>(wz.size()) == n[2]);
  if (count <= 0) return;
  const double e = static_cast<double>(1.0f / static_cast<float>(count));
  if (e == 1.0) {
    weight_volumes_by(re, im, n, volumes, wx, wy, wz, HomodyneIdentity{});
  } else if (e == 0.5) {
    weight_volumes_by(re, im, n, volumes, wx, wy, wz, HomodyneSquareRoot{});
  } else {
    weight_volumes_by(re, im, n, volumes, wx, wy, wz, HomodynePower{e});
  }
}
