#include <cassert>
#include <cmath>

#include "KavrinObj.h"

using kavrin::EdgePair;
using kavrin::PartView;

namespace {

constexpr std::size_t kDims = 13;
using Dims13 = std::array<int64_t, kDims>;

// Dimension vector padded with 1 to 13 entries.
Dims13 padded(int32_t ndims, const std::vector<uint32_t>& dims) {
  Dims13 d;
  d.fill(1);
  for (int32_t k = 0; k < ndims && k < static_cast<int32_t>(kDims); ++k) d[k] = dims[k];
  return d;
}

int64_t product(const Dims13& d, std::size_t first, std::size_t last) {
  int64_t p = 1;
  for (std::size_t k = first; k <= last; ++k) p *= d[k];
  return p;
}

// Root mean square of all n elements, accumulated in double in element order.
double rms(PartView re, PartView im, int64_t n) {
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
  std::array<int64_t, 7> st;
  st[0] = 1;
  for (std::size_t k = 0; k + 1 < shape.size(); ++k) st[k + 1] = st[k] * shape[k];
  return st;
}

}  // namespace

int32_t KavrinObj::sense_recon(PartView coil_re, PartView coil_im, int32_t coil_ndims,
                               const std::vector<uint32_t>& coil_dims, PartView sens_re, PartView sens_im,
                               int32_t sens_ndims, const std::vector<uint32_t>& sens_dims, PartView noise_re,
                               PartView noise_im, int32_t noise_ndims, const std::vector<uint32_t>& noise_dims,
                               OutSize out_size, PartView ref_re, PartView ref_im, int32_t ref_ndims,
                               const std::vector<uint32_t>& ref_dims, PartView body_re, PartView body_im,
                               int32_t body_ndims, const std::vector<uint32_t>& body_dims, double lambda,
                               OutPart out_re, OutPart out_im, const std::vector<uint32_t>& out_dims) const {
  assert(out_size[0] == static_cast<int32_t>(out_size_[0]) && out_size[1] == static_cast<int32_t>(out_size_[1]) &&
         out_size[2] == static_cast<int32_t>(out_size_[2]));
  const Dims13 c = padded(coil_ndims, coil_dims);
  const Dims13 s = padded(sens_ndims, sens_dims);
  const Dims13 o = padded(static_cast<int32_t>(out_dims.size()), out_dims);
  // Coil images without elements leave nothing to unfold.
  if (product(c, 0, kDims - 1) == 0) return 1;

  const int64_t ncoils = s[3];
  Eigen::MatrixXcd psi = Eigen::MatrixXcd::Identity(ncoils, ncoils);
  if (noise_re) {
    const Dims13 n = padded(noise_ndims, noise_dims);
    psi.resize(n[0], n[1]);
    for (int64_t j = 0; j < n[1]; ++j) {
      for (int64_t i = 0; i < n[0]; ++i) {
        const int64_t k = i + j * n[0];
        psi(i, j) = std::complex<double>(noise_re[k], noise_im ? noise_im[k] : 0.0f);
      }
    }
  }

  const std::array<float, 3> R = {kavrin::reduction(out_size[0], c[0]), kavrin::reduction(out_size[1], c[1]),
                                  kavrin::reduction(out_size[2], c[2])};

  double rho = 0.0;
  Dims13 b;
  b.fill(1);
  const bool regularise = ref_re && body_re;
  if (regularise) {
    const Dims13 r = padded(ref_ndims, ref_dims);
    b = padded(body_ndims, body_dims);
    const double P = static_cast<double>(out_size[0]) / static_cast<double>(c[0]) *
                     (static_cast<double>(out_size[1]) / static_cast<double>(c[1])) *
                     (static_cast<double>(out_size[2]) / static_cast<double>(c[2]));
    const double rms_coil = rms(coil_re, coil_im, product(c, 0, kDims - 1));
    const double rms_ref = rms(ref_re, ref_im, product(r, 0, kDims - 1));
    double t = (1.0 / lambda) * rms_coil;
    t = t / rms_ref;
    rho = (1.0 / P) * (t * t);
  }

  const kavrin::FoldGeometry g = kavrin::fold_geometry(R[1], R[2], s[1], s[2]);
  const Dims4 F = {s[0], g.folded_rows, g.folded_slices, g.aliases() * s[3]};
  std::vector<Factor> factors(static_cast<std::size_t>(F[0] * F[1] * F[2] * F[3]));

  const std::array<int64_t, 7> coil_shape = {c[0], c[1], c[2], c[3], product(c, 4, 6), c[7], product(c, 8, 12)};
  const std::array<int64_t, 7> out_shape = {o[0], o[1], o[2], 1, product(o, 4, 6), o[7], product(o, 8, 12)};
  const std::array<int64_t, 7> coil_stride = strides(coil_shape);
  const std::array<int64_t, 7> out_stride = strides(out_shape);
  const int64_t coil_total = product(c, 0, kDims - 1);
  const int64_t out_total = product(o, 0, kDims - 1);

  const Dims4 c4 = {c[0], c[1], c[2], c[3]};
  const Dims4 s4 = {s[0], s[1], s[2], s[3]};
  const int64_t body_volume = b[0] * b[1] * b[2];
  const int64_t sens_location = s[0] * s[1] * s[2] * s[3];
  std::vector<float> body_mag;

  for (int64_t l = 0; l < c[7]; ++l) {
    if (regularise) {
      body_mag.resize(static_cast<std::size_t>(body_volume));
      const int64_t base = l * body_volume;
      for (int64_t k = 0; k < body_volume; ++k) {
        const float re = body_re[base + k];
        const float im = body_im ? body_im[base + k] : 0.0f;
        body_mag[k] = body_im ? std::sqrt(re * re + im * im) : std::sqrt(re * re);
      }
    }
    EdgePair row_pair;
    EdgePair slice_pair;
    if (get_combination_factors(sens_re + l * sens_location, sens_im + l * sens_location, s4, psi, R, rho,
                                body_mag, factors, c4, out_size, row_pair, slice_pair) != 1) {
      return -1;
    }
    for (int64_t i = 0; i < coil_shape[4]; ++i) {
      for (int64_t j = 0; j < coil_shape[6]; ++j) {
        const int64_t coil_offset = i * coil_stride[4] + l * coil_stride[5] + j * coil_stride[6];
        const int64_t out_offset = i * out_stride[4] + l * out_stride[5] + j * out_stride[6];
        if (out_offset >= out_total || coil_offset >= coil_total) return -1;
        if (unfold(coil_re + coil_offset, coil_im + coil_offset, c4, factors, F, s4, out_size, row_pair,
                   slice_pair, out_re + out_offset, out_im + out_offset) != 1) {
          return -1;
        }
      }
    }
  }
  return 1;
}
