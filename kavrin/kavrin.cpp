// out = kavrin(coil, sens, noise, resolution, refcoil, bodycoil, lambda)
// Regularised SENSE unfolding of undersampled single-precision coil images
// [x y z coils d4 d5 d6 locations d8 .. d12] with sensitivity maps
// [sx sy sz coils 1 1 1 locations]; the output is complex single with the coil
// images' dimensions, x, y and z replaced by the output size and one coil.
#include <cmath>
#include <cstdint>
#include <vector>

#include <Eigen/Core>

#include "KavrinObj.h"
#include "Output.h"
#include "mexutil.h"

using kavrin::PartView;

namespace {

constexpr std::size_t kMaxDims = 13;
// Element counts that the 32-bit index arithmetic of the interpolation can
// address (the maps of one location, the factors, one plane of points).
constexpr double kIndexLimit = 2147483648.0;  // 2^31
// Output elements whose byte count still fits the allocator's size type.
constexpr double kOutputLimit = 1152921504606846976.0;  // 2^60

// Dimension k of a, 1 beyond its last.
mwSize dim(const mxArray* a, std::size_t k) {
  return k < static_cast<std::size_t>(mxGetNumberOfDimensions(a)) ? mxGetDimensions(a)[k] : 1;
}

// Dimensions of a with at least min_dims entries (missing ones 1) and at most 13,
// those from the 13th on multiplied into the last; fails with msg when an entry
// does not fit 32 bits.
std::vector<uint32_t> dims13(const mxArray* a, std::size_t min_dims, const char* msg) {
  const std::size_t n = mxGetNumberOfDimensions(a);
  std::vector<uint32_t> d(std::min(std::max(n, min_dims), kMaxDims), 1);
  for (std::size_t k = 0; k < n; ++k) {
    const std::size_t at = std::min(k, kMaxDims - 1);
    const double v = static_cast<double>(d[at]) * static_cast<double>(mxGetDimensions(a)[k]);
    if (v > static_cast<double>(UINT32_MAX)) mexutil::fail(msg);
    d[at] = static_cast<uint32_t>(v);
  }
  return d;
}

double volume(const std::vector<uint32_t>& d, std::size_t first, std::size_t last) {
  double p = 1.0;
  for (std::size_t k = first; k <= last && k < d.size(); ++k) p *= d[k];
  return p;
}

PartView real_of(const mxArray* a) {
  return a ? kavrin::real_view(mexutil::data<float>(a), mxIsComplex(a)) : PartView{};
}
PartView imag_of(const mxArray* a) {
  return a ? kavrin::imag_view(mexutil::data<float>(a), mxIsComplex(a)) : PartView{};
}

}  // namespace

void mexFunction(int /*nlhs*/, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  Eigen::initParallel();
  if (nrhs < 2) mexutil::fail("There must be at least 2 inputs.");
  if (nrhs > 7) mexutil::fail("Too many input arguments.");
  const mxArray* coil = prhs[0];
  const mxArray* sens = prhs[1];
  const mxArray* noise = nrhs > 2 ? prhs[2] : nullptr;
  const mxArray* res = nrhs > 3 ? prhs[3] : nullptr;
  auto present = [&](int k) { return nrhs > k && !mexutil::is_empty(prhs[k]) ? prhs[k] : nullptr; };
  const mxArray* ref = present(4);
  const mxArray* body = present(5);
  const mxArray* reg = present(6);

  if (dim(coil, 3) != dim(sens, 3)) mexutil::fail("The number of coils in the sensitivity and coil data is different");
  if (mxGetNumberOfDimensions(coil) > 7 &&
      dim(coil, 7) != (mxGetNumberOfDimensions(sens) > 7 ? dim(sens, 7) : 1)) {
    mexutil::fail("The number of locations in the sensitivity and coil data is different");
  }
  if (ref && dim(ref, 3) != dim(coil, 3)) {
    mexutil::fail("The number of coils in the coil data and the reference coil data is different");
  }
  if (noise && (dim(noise, 0) != dim(sens, 3) || dim(noise, 1) != dim(noise, 0))) {
    mexutil::fail("The number of coils in the sensitivity and the noise covariance is different");
  }
  if (res && (mxGetNumberOfDimensions(res) != 2 || (dim(res, 0) != 3 && dim(res, 1) != 3))) {
    mexutil::fail("The resolution must be a vector with 3 elements");
  }
  if (!mexutil::is_class(coil, "single")) mexutil::fail("The coil images must be of type single.");
  if (!mexutil::is_class(sens, "single")) mexutil::fail("The sensitivity images must be of type single.");
  if (noise && !mexutil::is_class(noise, "single")) mexutil::fail("The Noise correlation must be of type single");
  if (res && !mexutil::is_class(res, "double")) mexutil::fail("The resolution vector must be of type double");
  if (ref && !mexutil::is_class(ref, "single")) mexutil::fail("The ref coil data must be of type single");
  if (body && !mexutil::is_class(body, "single")) mexutil::fail("The ref body data must be of type single");
  if (reg && !mexutil::is_class(reg, "double")) mexutil::fail("The regularisation strength");
  if (nrhs == 5) mexutil::fail("If reference coil data is passed then also the bodycoil must be given as input");

  // Beyond the fixed checks: inputs that would make the reconstruction read or
  // write outside an array.
  if (res && (mxIsSparse(res) || mxGetNumberOfElements(res) < 3)) {
    mexutil::fail("The resolution vector must hold 3 values.");
  }
  const std::vector<uint32_t> c = dims13(coil, 4, "The coil images are too large.");
  const std::vector<uint32_t> s = dims13(sens, 4, "The sensitivity images are too large.");
  double size[3];
  for (std::size_t k = 0; k < 3; ++k) {
    if (res) {
      const double* r = mexutil::data<double>(res);
      size[k] = std::trunc(r[k * (mxIsComplex(res) ? 2 : 1)]);
    } else {
      size[k] = k < s.size() ? s[k] : 1;
    }
    if (!(size[k] >= 1.0 && size[k] < kIndexLimit)) {
      mexutil::fail("The output size must be from 1 to 2147483647 along x, y and z.");
    }
  }
  if (volume(s, 4, 6) != 1.0) mexutil::fail("The sensitivity images must have size 1 along dimensions 5 to 7.");
  if (volume(s, 7, 7) < volume(c, 7, 7)) {
    mexutil::fail("The sensitivity images hold fewer locations than the coil images.");
  }
  const bool unfolds = volume(c, 0, kMaxDims - 1) > 0;
  // Every dimension counts: maps empty from the ninth on pass the checks above.
  if (unfolds && volume(s, 0, kMaxDims - 1) == 0) mexutil::fail("The sensitivity images must not be empty.");
  // A noise matrix empty from its third dimension on passes the coil-count check.
  if (unfolds && noise && mxGetNumberOfElements(noise) == 0) mexutil::fail("The Noise correlation must not be empty.");
  const bool regularise = ref && body;
  // Present reference data without elements has no root mean square.
  if (unfolds && regularise && mxGetNumberOfElements(ref) == 0) mexutil::fail("The ref coil data must not be empty.");
  std::vector<uint32_t> r, b;
  if (regularise) {
    r = dims13(ref, 4, "The ref coil data is too large.");
    b = dims13(body, 4, "The ref body data is too large.");
    if (volume(b, 3, kMaxDims - 1) < volume(c, 7, 7)) {
      mexutil::fail("The ref body data must hold one volume per location.");
    }
  }
  if (unfolds) {
    if (volume(c, 1, 2) >= kIndexLimit) mexutil::fail("The coil images are too large.");
    if (volume(s, 0, 3) >= kIndexLimit) mexutil::fail("The sensitivity images are too large.");
    const kavrin::FoldGeometry g = kavrin::fold_geometry(kavrin::reduction(static_cast<int64_t>(size[1]), c[1]),
                                                         kavrin::reduction(static_cast<int64_t>(size[2]), c[2]),
                                                         s[1], s[2]);
    const double factors = static_cast<double>(s[0]) * static_cast<double>(g.folded_rows) *
                           static_cast<double>(g.folded_slices) * static_cast<double>(g.ky) *
                           static_cast<double>(g.kz) * static_cast<double>(s[3]);
    if (factors >= kIndexLimit) mexutil::fail("The output size and sensitivity images need too many unfolding factors.");
  }
  std::vector<uint32_t> nd;
  if (noise) nd = dims13(noise, 2, "The Noise correlation is too large.");

  // The output keeps every dimension of the coil images (at least four).
  std::vector<mwSize> out_dims(std::max<std::size_t>(mxGetNumberOfDimensions(coil), 4), 1);
  std::copy(mxGetDimensions(coil), mxGetDimensions(coil) + mxGetNumberOfDimensions(coil), out_dims.begin());
  std::vector<uint32_t> o = c;
  double out_count = 1.0;
  for (std::size_t k = 0; k < out_dims.size(); ++k) {
    if (k < 3) out_dims[k] = o[k] = static_cast<uint32_t>(size[k]);
    if (k == 3) out_dims[k] = o[k] = 1;
    out_count *= static_cast<double>(out_dims[k]);
  }
  if (out_count >= kOutputLimit) mexutil::fail("The output is too large.");
  plhs[0] = mexutil::create_output(out_dims, mxSINGLE_CLASS, mxCOMPLEX);
  float* out = mexutil::data<float>(plhs[0]);

  // A lambda without elements has no first element: the default, as for [].
  const double lambda = reg && mxGetNumberOfElements(reg) > 0 ? mxGetScalar(reg) : 10.0;
  const std::array<uint32_t, 3> out_size = {o[0], o[1], o[2]};
  const KavrinObj obj(out_size);
  int32_t status = 1;
  mexutil::run_guarded([&] {
    status = obj.sense_recon(
        real_of(coil), imag_of(coil), static_cast<int32_t>(c.size()), c, real_of(sens), imag_of(sens),
        static_cast<int32_t>(s.size()), s, real_of(noise), imag_of(noise), static_cast<int32_t>(nd.size()), nd,
        {static_cast<int32_t>(o[0]), static_cast<int32_t>(o[1]), static_cast<int32_t>(o[2])},
        regularise ? real_of(ref) : PartView{}, regularise ? imag_of(ref) : PartView{},
        static_cast<int32_t>(r.size()), r, regularise ? real_of(body) : PartView{},
        regularise ? imag_of(body) : PartView{}, static_cast<int32_t>(b.size()), b, lambda, real_part(out),
        imag_part(out), o);
  });
  if (status != 1) mexutil::fail(" Index exceeds matrix dimension");
}
