// Sizes of the oversampled grid. An axis of size K and half size h = floor(K/2)
// covers the grid coordinates -h to K-h-1; coordinate g is stored at index g + h.
#pragma once

#include <cstdint>

struct GridSize {
  uint32_t size[3];  // Kx, Ky, Kz after oversampling
  int64_t half[3];   // hx, hy, hz
};

// Largest grid accepted, in elements: an output column must be addressable and fit in memory.
constexpr double kMaxGridElements = 2147483648.0;  // 2^31

// Grid of the sizes given before oversampling (finite, >= 0): each size is
// truncated, and sizes of at least 2 become trunc(size * os) with the product in
// single precision. False when an axis or the grid exceeds kMaxGridElements.
bool make_grid_size(const float kspace_size[3], float os, GridSize& grid);
