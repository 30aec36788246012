// Signal masks: the histogram-gap cutoff search, thresholding of magnitude
// images into 0/1 masks (int32, rows x cols, column-major) and the one-pixel
// dilation that grows masks ring by ring.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "MoltravPars.h"
#include "Strided.h"

// Smallest and largest bin count of the search, both included.
constexpr int kFirstBinCount = 5;
constexpr int kLastBinCount = 100;
// Starting value of the best ratio and of the running minimum (2^31).
constexpr float kCutoffStart = 2147483648.0f;

// Bin count j (5..100) whose lowest bin of width range / j holds the most
// values relative to the next (gap) bin and to everything above; 0 when no
// ratio fell below 2^31. values holds n magnitudes with minimum min.
int cutoff_bin_count(const float* values, std::size_t n, float min, float range);

// Global cutoff over the magnitudes of n split-complex values (im absent for
// real data), scaled by pars[cutoff_factor]; min - 1 when all are equal.
template <std::ptrdiff_t St>
float get_mask_cutoff(Strided<const float, St> re, Strided<const float, St> im, std::size_t n,
                      const moltrav_pars& pars) {
  std::vector<float> mag(n);
  float min = kCutoffStart;
  float max = 0.0f;
  for (std::size_t k = 0; k < n; ++k) {
    const float r = re[k];
    const float m = im ? std::sqrt(r * r + im[k] * im[k]) : std::sqrt(r * r);
    mag[k] = m;
    if (m > max) max = m;
    if (m < min) min = m;
  }
  const float range = max - min;
  if (range == 0.0f) return min - 1.0f;
  const int best = cutoff_bin_count(mag.data(), n, min, range);
  return ((range / static_cast<float>(best)) * static_cast<float>(pars[cutoff_factor])) + min;
}

// Value that makes mask_image search the cutoff on the image itself.
constexpr float kSearchOwnCutoff = -1.0f;

// mask = 1 where image > cutoff (strictly), else 0; not-a-number pixels get 0.
// With cutoff == -1 the cutoff is searched on this image (not-a-number pixels
// are left out of its minimum and maximum).
void mask_image(const float* image, int32_t* mask, std::size_t n, float cutoff);

// 3 x 3 dilation in place (a pixel becomes 1 when it or an in-image neighbour
// is non-zero); returns the number of pixels that changed.
int32_t shift(int32_t* mask, std::size_t rows, std::size_t cols);
