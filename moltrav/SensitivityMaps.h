// Sensitivity maps of a stack of 2-D coil images: per image the masked ratio
// of coil to body-coil image, optionally extrapolated and smoothed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "MoltravPars.h"

// Status codes of the sensitivity run.
constexpr int32_t kStatusOk = 1;
constexpr int32_t kStatusOutOfMemory = -1;

// Linear index of image `image` of a coil array (sizes dims[0..count-1] from
// dimension 2 on) in a body-coil array whose dimension 3 has size 1.
int64_t get_cur_bodycoil_image(const int64_t* dims, int32_t count, int64_t image);

// A single-precision image stack: interleaved (re, im) pairs when complex.
struct ImageStack {
  const float* data;
  bool complex;
};

// Global cutoff of the mask mode pars[mask_mode]: searched over every element
// of the body-coil array (mode 1) or of the coil array (mode 2), else 0.
// n_coil and n_body are element counts.
float global_mask_cutoff(ImageStack coil, std::size_t n_coil, ImageStack body, std::size_t n_body,
                         const moltrav_pars& pars);

// Writes the complex sensitivity maps (interleaved pairs, the coil array's
// shape dims) of every image into out. The body-coil array must hold every
// image get_cur_bodycoil_image addresses. Images run in parallel in static
// contiguous blocks; returns kStatusOutOfMemory when working memory could not
// be had (out is then incomplete), else kStatusOk.
int32_t compute_sensitivity_maps(ImageStack coil, ImageStack body, const std::vector<uint32_t>& dims, bool smooth,
                                 bool extrapolate, const moltrav_pars& pars, float cutoff, float* out);
