// The twelve integer parameters of a sensitivity estimation, by position.
#pragma once

#include <array>
#include <cstdint>

enum MoltravPar : int {
  reserved_0 = 0,
  reserved_1,
  fit_half_width,
  fit_sigma,
  extrap_method,
  reserved_5,
  extrap_half_width,
  extrap_sigma,
  max_rings,
  mask_mode,
  cutoff_factor,
  fill_dilations,
  kParCount
};

using moltrav_pars = std::array<int32_t, kParCount>;

inline moltrav_pars default_moltrav_pars() { return {1, 1, 4, 2, 1, 1, 4, 2, 5, 1, 1, 2}; }
