// Arithmetic of the mask hole filling around the Radon transform and the
// filtered back-projection that the caller runs in the host.
#pragma once

#include <cstddef>
#include <cstdint>

// Each of the cols columns (nbins values) of the sinogram R becomes a half-sine
// lobe over the extent of its non-zero bins: 0 outside and at both ends, 1 in
// the middle. A column whose first and last non-zero bins coincide (one bin,
// or none) is left as it is.
void half_sine_lobes(double* R, std::size_t nbins, std::size_t cols);

// Fills holes of mask from the back-projection magnitude F (both rows x cols):
// takes the first threshold t = 0.9, 0.8, ..., 0.1 of max F whose candidate
// (F >= t max F) loses fewer than 5 % of the mask's pixels (the ninth
// candidate if none does), and ORs the candidate into the mask.
void fill_from_backprojection(int32_t* mask, const float* F, std::size_t n);
