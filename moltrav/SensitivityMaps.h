// Sensitivity maps of a stack of 2-D coil images: per image the masked ratio
// of coil to body-coil image, optionally extrapolated and smoothed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "MoltravPars.h"
#include "Strided.h"

// Why the sensitivity run stopped.
enum class MapsFault { none, out_of_memory };

// Array dimension (0-based) of the coils; every coil image takes the body-coil
// image at position 0 there.
constexpr std::size_t kCoilDim = 3;

// Linear index of image `image` of a coil array (sizes dims[0..count-1] from
// dimension 2 on) in a body-coil array of the same sizes but body_coils along
// dimension kCoilDim: the same position, with position 0 along kCoilDim.
int64_t get_cur_bodycoil_image(const int64_t* dims, int32_t count, int64_t image, int64_t body_coils);

// Image stacks are single precision, the views of Parts::of: interleaved pairs
// when complex, else the elements and an absent imaginary part.

// Global cutoff of the mask mode pars[mask_mode]: searched over every element
// of the body-coil array (mode 1) or of the coil array (mode 2), else 0.
// n_coil and n_body are element counts.
float global_mask_cutoff(Parts<const float> coil, std::size_t n_coil, Parts<const float> body, std::size_t n_body,
                         const moltrav_pars& pars);

// Writes the complex sensitivity maps (interleaved pairs, the coil array's
// shape dims) of every image into out. The body-coil array, of body_coils
// images along dimension kCoilDim, must hold every image
// get_cur_bodycoil_image addresses. Images run on a team of workers in static
// contiguous blocks; returns MapsFault::out_of_memory when working memory could
// not be had (out is then incomplete).
MapsFault compute_sensitivity_maps(Parts<const float> coil, Parts<const float> body, const std::vector<uint32_t>& dims,
                                   int64_t body_coils, bool smooth, bool extrapolate, const moltrav_pars& pars,
                                   float cutoff, int workers, float* out);
