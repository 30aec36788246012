// Helpers that call host functions back by name; callable from the calling
// thread only (the host is not thread-safe). Nothing in the plug-in's own
// call path uses them.
#pragma once

#include <cstddef>
#include <cstdint>

#include "MoltravPars.h"

// Fills the holes of a 0/1 mask (rows x cols, column-major) from a smoothed
// back-projection of its Radon transform, then dilates it pars[fill_dilations]
// times by one pixel.
void process_mask(int32_t* mask, std::size_t rows, std::size_t cols, const moltrav_pars& pars);

// Directory of the running plug-in file with its trailing separator, as the
// host's mfilename reports it; the string belongs to the host.
char* get_mex_dir();
