// Ring-by-ring extension of a sensitivity image beyond its support.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Complex.h"
#include "MoltravPars.h"

// Estimate written at a new ring pixel (pars[extrap_method]).
enum ExtrapMethod : int32_t { kExtrapFit = 1, kExtrapMean = 2, kExtrapLarger = 3 };

// Grows the support (1 where S is non-zero) by one pixel per pass, at most
// pars[max_rings] passes, estimating S at each new pixel from the previous
// support in the window and setting B there to half the mean of B. S, B and
// support are rows x cols, column-major; support holds nothing useful after.
void extrapolate_sensitivity(cfloat* S, cfloat* B, int32_t* support, std::size_t rows, std::size_t cols,
                             const moltrav_pars& pars);
