/*
 * Drives the whole reconstruction: it gathers sizes, the noise matrix and the regularisation
 * weight once, then works through the locations. For each location it solves the combination
 * factors and then unfolds every image of that location with them, so the factors must be complete
 * before the first unfold call. The factor buffer and the body magnitudes are reused from one
 * location to the next. The first index fault ends the run, and images already unfolded stay in
 * the output.
 */
#include <algorithm>
#include <cassert>
#include <cmath>

#include "KavrinObj.h"

using kavrin::EdgePair;
using kavrin::kDims;
using kavrin::ReconFault;
using kavrin::volume;

namespace {

using Sizes13 = std::array<int64_t, kDims>;

// The entries of d as 64-bit sizes, whose products of a few do not overflow.
Sizes13 sizes(const kavrin::Dims13& d) {
  Sizes13 n;
  std::copy(d.begin(), d.end(), n.begin());
  return n;
}

// Root mean square of all n elements, accumulated in double in element order.
double rms(KavrinObj::InPart re, KavrinObj::InPart im, int64_t n) {
  // A complex element counts once, not as two values: a single 3 + 4i gives 5. n must be positive,
  // as the mean divides by it.
  double sum = 0.0;
  for (int64_t k = 0; k < n; ++k) {
    const double r = re[k];
    const double i = im ? static_cast<double>(im[k]) : 0.0;
    sum += r * r + i * i;
  }
  return std::sqrt(sum / static_cast<double>(n));
}

// Column-major strides of a seven-entry shape.
std::array<int64_t, 7> strides(const std::array<int64_t, 7>& shape) {
  // Shape (4, 3, 2, ...) gives strides 1, 4, 12, 24 and so on; the last entry of the shape affects
  // no stride.
  std::array<int64_t, 7> st;
  st[0] = 1;
  for (std::size_t k = 0; k + 1 < shape.size(); ++k) st[k + 1] = st[k] * shape[k];
  return st;
}

}  // namespace

ReconFault KavrinObj::sense_recon(const Input& coil, const Input& sens, const Input& noise, const Input& ref,
                                  const Input& body, double lambda, const Output& out) const {
  assert(out.dims[0] == out_size_[0] && out.dims[1] == out_size_[1] && out.dims[2] == out_size_[2]);
  const OutSize out_size = {static_cast<int32_t>(out_size_[0]), static_cast<int32_t>(out_size_[1]),
                            static_cast<int32_t>(out_size_[2])};
  const Sizes13 c = sizes(coil.dims);
  const Sizes13 s = sizes(sens.dims);
  // Coil images without elements leave nothing to unfold.
  const int64_t coil_total = volume(coil.dims, 0, kDims - 1);
  // Leaving here also guarantees that the divisions by c[0], c[1] and c[2] below never meet a
  // zero.
  if (coil_total == 0) return ReconFault::none;

  const int64_t ncoils = s[3];
  Eigen::MatrixXcd psi = Eigen::MatrixXcd::Identity(ncoils, ncoils);
  if (noise.parts.re) {
    const Sizes13 n = sizes(noise.dims);
    // The matrix takes its shape from the noise input, replacing the coil-count identity, and is
    // read in column-major order.
    psi.resize(n[0], n[1]);
    for (int64_t j = 0; j < n[1]; ++j) {
      for (int64_t i = 0; i < n[0]; ++i) {
        const int64_t k = i + j * n[0];
        psi(i, j) = std::complex<double>(noise.parts.re[k], noise.parts.im ? noise.parts.im[k] : 0.0f);
      }
    }
  }

  const std::array<float, 3> R = {kavrin::reduction(out_size[0], c[0]), kavrin::reduction(out_size[1], c[1]),
                                  kavrin::reduction(out_size[2], c[2])};

  double rho = 0.0;
  // Both inputs are needed. Otherwise rho stays 0 and body_mag empty, and the solve adds nothing
  // to its diagonal.
  const bool regularise = ref.parts.re && body.parts.re;
  if (regularise) {
    // P is the total reduction over the three axes, and rho = (rms_coil / (lambda * rms_ref))^2 /
    // P. With lambda 0.5, rms_coil 3, rms_ref 2 and P = 2, t is 3 and rho 4.5. A larger lambda
    // lowers rho and so strengthens the prior 1 / (beta^2 rho).
    const double P = static_cast<double>(out_size[0]) / static_cast<double>(c[0]) *
                     (static_cast<double>(out_size[1]) / static_cast<double>(c[1])) *
                     (static_cast<double>(out_size[2]) / static_cast<double>(c[2]));
    const double rms_coil = rms(coil.parts.re, coil.parts.im, coil_total);
    const double rms_ref = rms(ref.parts.re, ref.parts.im, volume(ref.dims, 0, kDims - 1));
    double t = (1.0 / lambda) * rms_coil;
    t = t / rms_ref;
    rho = (1.0 / P) * (t * t);
  }

  const kavrin::FoldGeometry g = kavrin::fold_geometry(R[1], R[2], s[1], s[2]);
  // The fourth size reserves room for the largest alias count at every coil;
  // get_combination_factors asserts that the buffer has exactly this total.
  const Dims4 F = {s[0], g.folded_rows, g.folded_slices, g.aliases() * s[3]};
  std::vector<Factor> factors(static_cast<std::size_t>(F[0] * F[1] * F[2] * F[3]));

  const Sizes13 o = sizes(out.dims);
  // Dimensions 4 to 6 and 8 to 12 are each merged into one axis, so entry 4 counts images before
  // the location, entry 5 the locations and entry 6 the images after it.
  const std::array<int64_t, 7> coil_shape = {
      c[0], c[1], c[2], c[3], volume(coil.dims, 4, 6), c[7], volume(coil.dims, 8, 12)};
  // The coil axis has length 1 because unfolding combines the coils into one image.
  const std::array<int64_t, 7> out_shape = {o[0], o[1], o[2], 1, volume(out.dims, 4, 6), o[7], volume(out.dims, 8, 12)};
  const std::array<int64_t, 7> coil_stride = strides(coil_shape);
  const std::array<int64_t, 7> out_stride = strides(out_shape);
  const int64_t out_total = volume(out.dims, 0, kDims - 1);

  const Dims4 c4 = {c[0], c[1], c[2], c[3]};
  const Dims4 s4 = {s[0], s[1], s[2], s[3]};
  const int64_t body_volume = volume(body.dims, 0, 2);
  const int64_t sens_location = s[0] * s[1] * s[2] * s[3];
  std::vector<float> body_mag;

  for (int64_t l = 0; l < c[7]; ++l) {
    if (regularise) {
      body_mag.resize(static_cast<std::size_t>(body_volume));
      // Body volumes of successive locations lie one after another, each spanning the first three
      // dimensions.
      const int64_t base = l * body_volume;
      for (int64_t k = 0; k < body_volume; ++k) {
        const float re = body.parts.re[base + k];
        const float im = body.parts.im ? body.parts.im[base + k] : 0.0f;
        body_mag[k] = body.parts.im ? std::sqrt(re * re + im * im) : std::sqrt(re * re);
      }
    }
    EdgePair row_pair;
    EdgePair slice_pair;
    // Sensitivities are stored location by location with all coils together, so one step of l
    // skips s0 * s1 * s2 * s3 elements.
    if (get_combination_factors(sens.parts.re + l * sens_location, sens.parts.im + l * sens_location, s4, psi, R, rho,
                                body_mag, factors, c4, out_size, row_pair, slice_pair) != 1) {
      return ReconFault::index_outside_array;
    }
    for (int64_t i = 0; i < coil_shape[4]; ++i) {
      for (int64_t j = 0; j < coil_shape[6]; ++j) {
        // For coil images of 4 x 4 x 1 with 2 coils and an output of 8 x 8 x 1, the strides of i
        // are 32 and 64, so image i = 2 starts at 64 in the input and 128 in the output.
        const int64_t coil_offset = i * coil_stride[4] + l * coil_stride[5] + j * coil_stride[6];
        const int64_t out_offset = i * out_stride[4] + l * out_stride[5] + j * out_stride[6];
        // Tests only where each image starts, for instance when the output has fewer images than
        // the input; unfold reports indices that leave an array through its return value.
        if (out_offset >= out_total || coil_offset >= coil_total) return ReconFault::index_outside_array;
        if (unfold(coil.parts.re + coil_offset, coil.parts.im + coil_offset, c4, factors, F, s4, out_size, row_pair,
                   slice_pair, out.re + out_offset, out.im + out_offset) != 1) {
          return ReconFault::index_outside_array;
        }
      }
    }
  }
  return ReconFault::none;
}
