// Where the channels of each output lie in a column-major array of up to 13
// dimensions combined along one of them.
#pragma once

#include <array>
#include <cstdint>

using CoilDims = std::array<uint32_t, 13>;

// Extra-attribute-1 position of the acquisition dimension order: the phase
// weights of pcsos average over it.
constexpr int kExtraAttributeDim = 9;

struct ChannelLayout {
  int64_t b;       // stride between channels: product of the sizes before dim
  int64_t n;       // number of channels: the size of dim
  int64_t blocks;  // product of the sizes after dim
  int64_t T;       // stride of the extra-attribute dimension
  int64_t K;       // size of the extra-attribute dimension

  ChannelLayout(const CoilDims& dims, int dim) : b(1), n(dims[dim]), blocks(1), T(1), K(dims[kExtraAttributeDim]) {
    for (int k = 0; k < dim; ++k) b *= dims[k];
    for (int k = dim + 1; k < 13; ++k) blocks *= dims[k];
    for (int k = 0; k < kExtraAttributeDim; ++k) T *= dims[k];
  }

  // Output i = m * b + r has its channel j at m * n * b + j * b + r.
  int64_t base(int64_t m, int64_t r) const { return m * n * b + r; }
};

// Outputs are worked in runs of up to this many consecutive positions, so each
// channel is read in long contiguous stretches (measured: 512 ran 30% slower).
constexpr int64_t kCoilRun = 4096;
