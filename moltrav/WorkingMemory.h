// The memory a sensitivity run holds at its peak, judged before any of it is
// taken: every worker holds the working images of one image and windows whose
// size the fit and extrapolation half-widths set.
#pragma once

#include <cstddef>
#include <cstdint>

#include "MoltravPars.h"

// Bytes held at once by a team of workers over images of rows x cols pixels:
// the complex single output of out_elements values and, per worker (at most
// one per image), the working images and the larger of the extrapolation's
// and the smoothing's scratch, each counted only when it runs.
double maps_memory(std::size_t rows, std::size_t cols, int64_t images, double out_elements, bool smooth,
                   bool extrapolate, const moltrav_pars& pars, int workers);
