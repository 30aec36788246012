// The one-axis taper: a raised cosine of the Hamming family over the sampled
// part of the axis, 1 at the centre, 1 - strength at the sampled border.
#pragma once

#include <cstdint>
#include <vector>

// Fills w (its size is the axis length N) for strength s and sampled size S,
// S taken as unsigned 32-bit. Weights outside the sampled range are 0. The
// steps keep their single/double precision split, so the values are exact to
// the last bit across builds.
void brenvik_window(std::vector<float>& w, double s, int32_t S);
