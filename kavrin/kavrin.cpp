// out = kavrin(coil, sens, noise, resolution, refcoil, bodycoil, lambda)
// Regularised SENSE unfolding of undersampled single-precision coil images
// [x y z coils d4 d5 d6 locations d8 .. d12] with sensitivity maps
// [sx sy sz coils 1 1 1 locations]; the output is complex single with the coil
// images' dimensions, x, y and z replaced by the output size and one coil.
#include <cmath>
#include <cstdint>
#include <vector>

#include <omp.h>
#include <Eigen/Core>

#include "Checks.h"
#include "KavrinObj.h"
#include "Memory.h"
#include "Output.h"
#include "Views.h"
#include "WorkingMemory.h"
#include "mexutil.h"

using kavrin::Dims13;
using kavrin::kDims;
using kavrin::volume;

namespace {

// Output elements whose byte count still fits the allocator's size type.
constexpr double kOutputLimit = 1152921504606846976.0;  // 2^60

// Dimension k of a, 1 beyond its last.
mwSize dim(const mxArray* a, std::size_t k) {
  return k < static_cast<std::size_t>(mxGetNumberOfDimensions(a)) ? mxGetDimensions(a)[k] : 1;
}

// An input's views (both absent for a null a) with its dimensions.
KavrinObj::Input input(const mxArray* a, const Dims13& dims) { return {mexutil::parts<const float>(a), dims}; }

void fail_on(kavrin::ReconFault fault) {
  switch (fault) {
    case kavrin::ReconFault::none: return;
    case kavrin::ReconFault::index_outside_array: mexutil::fail(" Index exceeds matrix dimension");
  }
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
  if (mxGetNumberOfDimensions(coil) > 7 && dim(coil, 7) != (mxGetNumberOfDimensions(sens) > 7 ? dim(sens, 7) : 1)) {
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
  mexutil::require_each({{coil, "The coil images"}, {sens, "The sensitivity images"}}, mexutil::is_full_single,
                        " must be of type single.");
  mexutil::require_each({{noise, "The Noise correlation"}}, mexutil::is_full_single, " must be of type single");
  mexutil::require_full_double({{res, "The resolution vector"}}, " must be of type double");
  mexutil::require_each({{ref, "The ref coil data"}, {body, "The ref body data"}}, mexutil::is_full_single,
                        " must be of type single");
  mexutil::require_full_double({{reg, "The regularisation strength"}}, "");
  if (nrhs == 5) mexutil::fail("If reference coil data is passed then also the bodycoil must be given as input");

  // Beyond the fixed checks: inputs that would make the reconstruction read or
  // write outside an array.
  if (res && mxGetNumberOfElements(res) < 3) {
    mexutil::fail("The resolution vector must hold 3 values.");
  }
  const Dims13 c = mexutil::dims_folded(coil, "The coil images are too large.");
  const Dims13 s = mexutil::dims_folded(sens, "The sensitivity images are too large.");
  double size[3];
  for (std::size_t k = 0; k < 3; ++k) {
    size[k] = res ? std::trunc(mexutil::real_at(res, k)) : s[k];
    if (!(size[k] >= 1.0 && mexutil::fits_int32_size(size[k]))) {
      mexutil::fail("The output size must be from 1 to 2147483647 along x, y and z.");
    }
  }
  if (volume<double>(s, 4, 6) != 1.0) mexutil::fail("The sensitivity images must have size 1 along dimensions 5 to 7.");
  if (s[7] < c[7]) {
    mexutil::fail("The sensitivity images hold fewer locations than the coil images.");
  }
  const bool unfolds = volume<double>(c, 0, kDims - 1) > 0;
  // Every dimension counts: maps empty from the ninth on pass the checks above.
  if (unfolds && volume<double>(s, 0, kDims - 1) == 0) mexutil::fail("The sensitivity images must not be empty.");
  // A noise matrix empty from its third dimension on passes the coil-count check.
  if (unfolds && noise && mxGetNumberOfElements(noise) == 0) mexutil::fail("The Noise correlation must not be empty.");
  const bool regularise = ref && body;
  // Present reference data without elements has no root mean square.
  if (unfolds && regularise && mxGetNumberOfElements(ref) == 0) mexutil::fail("The ref coil data must not be empty.");
  Dims13 r{}, b{};
  if (regularise) {
    r = mexutil::dims_folded(ref, "The ref coil data is too large.");
    b = mexutil::dims_folded(body, "The ref body data is too large.");
    if (volume<double>(b, 3, kDims - 1) < c[7]) {
      mexutil::fail("The ref body data must hold one volume per location.");
    }
  }
  kavrin::FoldGeometry g;
  if (unfolds) {
    // Element counts that the 32-bit index arithmetic of the interpolation
    // addresses: one plane of coil points, the maps of one location, the factors.
    if (!mexutil::fits_int32_size(volume<double>(c, 1, 2))) mexutil::fail("The coil images are too large.");
    if (!mexutil::fits_int32_size(volume<double>(s, 0, 3))) mexutil::fail("The sensitivity images are too large.");
    g = kavrin::fold_geometry(kavrin::reduction(static_cast<int64_t>(size[1]), c[1]),
                              kavrin::reduction(static_cast<int64_t>(size[2]), c[2]), s[1], s[2]);
    const double factors = static_cast<double>(s[0]) * static_cast<double>(g.folded_rows) *
                           static_cast<double>(g.folded_slices) * static_cast<double>(g.ky) *
                           static_cast<double>(g.kz) * static_cast<double>(s[3]);
    if (!mexutil::fits_int32_size(factors)) {
      mexutil::fail("The output size and sensitivity images need too many unfolding factors.");
    }
  }
  Dims13 nd{};
  if (noise) nd = mexutil::dims_folded(noise, "The Noise correlation is too large.");

  // The output keeps every dimension of the coil images (at least four).
  std::vector<mwSize> out_dims(std::max<std::size_t>(mxGetNumberOfDimensions(coil), 4), 1);
  std::copy(mxGetDimensions(coil), mxGetDimensions(coil) + mxGetNumberOfDimensions(coil), out_dims.begin());
  Dims13 o = c;
  double out_count = 1.0;
  for (std::size_t k = 0; k < out_dims.size(); ++k) {
    if (k < 3) out_dims[k] = o[k] = static_cast<uint32_t>(size[k]);
    if (k == 3) out_dims[k] = o[k] = 1;
    out_count *= static_cast<double>(out_dims[k]);
  }
  if (out_count >= kOutputLimit) mexutil::fail("The output is too large.");
  // The team that the reconstruction's peak memory allows, fewer workers than
  // the default when only fewer fit: the results do not depend on the count.
  int workers = 0;
  if (unfolds) {
    workers = mexutil::workers_within(mexutil::available_memory(), omp_get_max_threads(),
                                      [&](int team) { return kavrin::recon_memory(g, s, out_count, team); });
    if (workers == 0) mexutil::fail("Out of memory.");
  }
  plhs[0] = mexutil::create_output(out_dims, mxSINGLE_CLASS, mxCOMPLEX);
  float* out = mexutil::data<float>(plhs[0]);

  // A lambda without elements has no first element: the default, as for [].
  const double lambda = reg && mxGetNumberOfElements(reg) > 0 ? mxGetScalar(reg) : 10.0;
  const std::array<uint32_t, 3> out_size = {o[0], o[1], o[2]};
  const KavrinObj obj(out_size, workers);
  kavrin::ReconFault fault = kavrin::ReconFault::none;
  mexutil::run_guarded([&] {
    fault = obj.sense_recon(input(coil, c), input(sens, s), input(noise, nd), input(regularise ? ref : nullptr, r),
                            input(regularise ? body : nullptr, b), lambda, {real_part(out), imag_part(out), o});
  });
  fail_on(fault);
}
