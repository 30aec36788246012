// Regularised SENSE unfolding of undersampled multi-coil images.
// Arrays are column-major in MATLAB's dimension order: x (never undersampled),
// y, z, coil, dims 4-6, location, dims 8-12. Sizes are element counts.
#pragma once

#include <array>
#include <complex>
#include <cstdint>
#include <vector>

#include <Eigen/Dense>
#include <omp.h>

#include "Aliasing.h"
#include "Strided.h"

namespace kavrin {

// Entries of a dimension vector: dimensions 0 to 11 and the product of the rest.
constexpr std::size_t kDims = 13;
using Dims13 = std::array<uint32_t, kDims>;

// Product of entries first to last of d; T = double for sizes that may not fit
// 64 bits.
template <typename T = int64_t>
T volume(const Dims13& d, std::size_t first, std::size_t last) {
  T p = 1;
  for (std::size_t k = first; k <= last; ++k) p *= static_cast<T>(d[k]);
  return p;
}

// Why a reconstruction stopped: an index that would leave an array, which
// consistent inputs never give.
enum class ReconFault { none, index_outside_array };

}  // namespace kavrin

class KavrinObj {
 public:
  using Factor = std::complex<float>;
  using Dims4 = std::array<int64_t, 4>;
  using OutSize = std::array<int32_t, 3>;
  using InPart = RunTimeStrided<const float>;
  using OutPart = Strided<float, 2>;

  // An input array: its views (both absent for an omitted input, the imaginary
  // one for a real input) and its dimensions.
  struct Input {
    Parts<const float> parts;
    kavrin::Dims13 dims;
  };
  // The zero-filled complex output: the coil images' dimensions with x, y, z
  // the output size and one coil.
  struct Output {
    OutPart re, im;
    kavrin::Dims13 dims;
  };

  // workers: the team of the parallel loops; 0 for OpenMP's default.
  explicit KavrinObj(const std::array<uint32_t, 3>& out_size, int workers = 0)
      : out_size_(out_size), workers_(workers) {}

  // Unfolds every image of the coil images into the output. Noise, ref and body
  // may be absent; noise absent means identity, ref or body absent no
  // regularisation. Throws std::bad_alloc when working memory cannot be had.
  kavrin::ReconFault sense_recon(const Input& coil, const Input& sens, const Input& noise, const Input& ref,
                                 const Input& body, double lambda, const Output& out) const;

  // Factors of one location on the folded grid s0 x ny' x nz' at the
  // sensitivity resolution, factor of coil c and alias candidate q at fourth
  // subscript c * T + q (T candidates at that pixel); fills the row and slice
  // edge pairs (sorted). sens holds s0 x s1 x s2 x s3 values; body_mag is empty
  // without regularisation (rho 0). Returns 1, or -1 when an index would leave
  // an array.
  int32_t get_combination_factors(InPart sens_re, InPart sens_im, const Dims4& s, const Eigen::MatrixXcd& psi,
                                  const std::array<float, 3>& R, double rho, const std::vector<float>& body_mag,
                                  std::vector<Factor>& factors, const Dims4& c, OutSize out_size,
                                  kavrin::EdgePair& row_pair, kavrin::EdgePair& slice_pair) const;

  // Unfolds one folded image (c0 x c1 x c2 x c3 values) with the factors of its
  // location (dims F = s0, ny', nz', A x s3) into one output image. Returns 1,
  // or -1 when an index would leave an array.
  int32_t unfold(InPart coil_re, InPart coil_im, const Dims4& c, const std::vector<Factor>& factors, const Dims4& F,
                 const Dims4& s, OutSize out_size, const kavrin::EdgePair& row_pair, const kavrin::EdgePair& slice_pair,
                 OutPart out_re, OutPart out_im) const;

  // Factor-grid position for coil row (or slice) i at evenly spaced position
  // pos, held on the near side of an alias edge: P is the compartment pair at
  // the coil resolution, Q the edge pair at the factor-grid resolution.
  double pos2interpolate(double pos, int32_t i, const kavrin::EdgePair& P, const kavrin::EdgePair& Q) const;

 private:
  int team() const { return workers_ > 0 ? workers_ : omp_get_max_threads(); }

  std::array<uint32_t, 3> out_size_;
  int workers_;
};
