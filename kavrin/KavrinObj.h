// Regularised SENSE unfolding of undersampled multi-coil images.
// Arrays are column-major in MATLAB's dimension order: x (never undersampled),
// y, z, coil, dims 4-6, location, dims 8-12. Sizes are element counts.
#pragma once

#include <array>
#include <complex>
#include <cstdint>
#include <vector>

#include <Eigen/Dense>

#include "Aliasing.h"
#include "PartView.h"
#include "Strided.h"

class KavrinObj {
 public:
  using Factor = std::complex<float>;
  using Dims4 = std::array<int64_t, 4>;
  using OutSize = std::array<int32_t, 3>;
  using OutPart = Strided<float, 2>;

  explicit KavrinObj(const std::array<uint32_t, 3>& out_size) : out_size_(out_size) {}

  // Unfolds every image of the coil images into the zero-filled complex output
  // (dims out_dims: the coil dims with x, y, z the output size and one coil).
  // Optional inputs pass null views; noise null means identity. Returns 1, or -1
  // when an index would leave an array. Throws std::bad_alloc when working
  // memory cannot be had.
  int32_t sense_recon(kavrin::PartView coil_re, kavrin::PartView coil_im, int32_t coil_ndims,
                      const std::vector<uint32_t>& coil_dims, kavrin::PartView sens_re,
                      kavrin::PartView sens_im, int32_t sens_ndims, const std::vector<uint32_t>& sens_dims,
                      kavrin::PartView noise_re, kavrin::PartView noise_im, int32_t noise_ndims,
                      const std::vector<uint32_t>& noise_dims, OutSize out_size, kavrin::PartView ref_re,
                      kavrin::PartView ref_im, int32_t ref_ndims, const std::vector<uint32_t>& ref_dims,
                      kavrin::PartView body_re, kavrin::PartView body_im, int32_t body_ndims,
                      const std::vector<uint32_t>& body_dims, double lambda, OutPart out_re, OutPart out_im,
                      const std::vector<uint32_t>& out_dims) const;

  // Factors of one location on the folded grid s0 x ny' x nz' at the
  // sensitivity resolution, factor of coil c and alias candidate q at fourth
  // subscript c * T + q (T candidates at that pixel); fills the row and slice
  // edge pairs (sorted). sens holds s0 x s1 x s2 x s3 values; body_mag is empty
  // without regularisation (rho 0).
  int32_t get_combination_factors(kavrin::PartView sens_re, kavrin::PartView sens_im, const Dims4& s,
                                  const Eigen::MatrixXcd& psi, const std::array<float, 3>& R, double rho,
                                  const std::vector<float>& body_mag, std::vector<Factor>& factors,
                                  const Dims4& c, OutSize out_size, kavrin::EdgePair& row_pair,
                                  kavrin::EdgePair& slice_pair) const;

  // Unfolds one folded image (c0 x c1 x c2 x c3 values) with the factors of its
  // location (dims F = s0, ny', nz', A x s3) into one output image.
  int32_t unfold(kavrin::PartView coil_re, kavrin::PartView coil_im, const Dims4& c,
                 const std::vector<Factor>& factors, const Dims4& F, const Dims4& s, OutSize out_size,
                 const kavrin::EdgePair& row_pair, const kavrin::EdgePair& slice_pair, OutPart out_re,
                 OutPart out_im) const;

  // Factor-grid position for coil row (or slice) i at evenly spaced position
  // pos, held on the near side of an alias edge: P is the compartment pair at
  // the coil resolution, Q the edge pair at the factor-grid resolution.
  double pos2interpolate(double pos, int32_t i, const kavrin::EdgePair& P, const kavrin::EdgePair& Q) const;

 private:
  std::array<uint32_t, 3> out_size_;
};
