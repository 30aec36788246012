// In-place Gibbs-ringing taper of single-precision k-space: every volume is
// multiplied by the separable product of one window per axis over axes 1 to 3.
#pragma once

#include <cassert>
#include <cstdint>
#include <vector>

#include "BasicMath.h"
#include "BrenvikWindow.h"
#include "Strided.h"

class BrenvikObj {
 public:
  // dims: all dimensions of the data (axes 4 on count volumes); strength and
  // sampled: three entries each, one per axis.
  template <typename D, typename F, typename Z>
  BrenvikObj(std::vector<D> dims_in, std::vector<F> strength_in, std::vector<Z> sampled_in) {
    Init(dims_in, strength_in, sampled_in);
  }

  template <typename D, typename F, typename Z>
  void Init(std::vector<D> dims_in, std::vector<F> strength_in, std::vector<Z> sampled_in) {
    for (F s : strength_in) strength.push_back(static_cast<double>(s));
    for (D d : dims_in) dims.push_back(static_cast<uint32_t>(d));
    for (Z z : sampled_in) sampled.push_back(static_cast<int32_t>(z));
    nx = dims.size() > 0 ? dims[0] : 1;
    ny = dims.size() > 1 ? dims[1] : 1;
    nz = dims.size() > 2 ? dims[2] : 1;
    nxy = ny * nx;
    nxyz = nxy * nz;
    wx.resize(nx);
    wy.resize(ny);
    wz.resize(nz);
    wxy.resize(nxy);
  }

  // Weights the data in place; im is absent for real data. A sample that is 0
  // (in both parts) keeps its value unmultiplied.
  template <std::ptrdiff_t S>
  void Perform(Strided<float, S> re, Strided<float, S> im);

  std::vector<double> strength;
  std::vector<uint32_t> dims;
  std::vector<int32_t> sampled;
  // Sizes and strides as 64-bit values so that no product of the sizes overflows.
  int64_t nx = 1, ny = 1, nz = 1;
  int64_t nxy = 1, nxyz = 1;
  std::vector<float> wx, wy, wz, wxy;
};

template <std::ptrdiff_t S>
void BrenvikObj::Perform(Strided<float, S> re, Strided<float, S> im) {
  assert(strength.size() >= 3 && sampled.size() >= 3);
  brenvik_window(wx, strength[0], sampled[0]);
  brenvik_window(wy, strength[1], sampled[1]);
  brenvik_window(wz, strength[2], sampled[2]);
  for (int64_t i = 0; i < nxy; ++i) wxy[i] = wy[i / nx] * wx[i % nx];

  const int64_t nvol = BasicMath::prod<uint32_t, int64_t>(dims, 3);
  for (int64_t v = 0; v < nvol; ++v) {
    for (int64_t z = 0; z < nz; ++z) {
      const float wzz = wz[z];
      const int64_t base = v * nxyz + z * nxy;
      Strided<float, S> r = re + base;
      if (im) {
        Strided<float, S> m = im + base;
        for (int64_t j = 0; j < nxy; ++j) {
          const float w = wzz * wxy[j];
          const float a = r[j], b = m[j];
          const bool zero = a == 0.0f && b == 0.0f;
          r[j] = zero ? a : a * w;
          m[j] = zero ? b : w * b;
        }
      } else {
        for (int64_t j = 0; j < nxy; ++j) {
          const float w = wzz * wxy[j];
          const float a = r[j];
          r[j] = a == 0.0f ? a : a * w;
        }
      }
    }
  }
}
