// S = moltrav(CoilImages, BodycoilImages, Smooth, Extrapolate, Pars)
// Complex single sensitivity maps of the coil images (single, dimension 4 the
// coils) against the body-coil images; Smooth and Extrapolate default to 1,
// Pars is a struct of twelve numbers read by position.
#include <omp.h>
#include <Eigen/Core>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "Checks.h"
#include "Memory.h"
#include "MoltravPars.h"
#include "Output.h"
#include "SensitivityMaps.h"
#include "Views.h"
#include "WorkingMemory.h"
#include "mexutil.h"

namespace {

// A size beyond an array's own dimension count is 1.
uint32_t size_at(const std::vector<uint32_t>& dims, std::size_t i) { return i < dims.size() ? dims[i] : 1; }

// A 0/1 switch named name ("The smooth switch") in its messages.
bool read_switch(const mxArray* a, const std::string& name) {
  if (!mexutil::is_class(a, "double")) mexutil::fail((name + " must be of type double").c_str());
  mexutil::require_not_sparse(a, name.c_str());
  if (!mexutil::has_elements(a)) mexutil::fail((name + " must not be empty.").c_str());
  const double v = mxGetScalar(a);
  // Truncated toward zero the value must be 0 or 1; not-a-number fails too.
  if (!(v > -1.0 && v < 2.0)) mexutil::fail((name + " can only have the values 0/1").c_str());
  return static_cast<int32_t>(v) == 1;
}

// Parameters by field position of element 0; positions the struct lacks keep
// their defaults.
moltrav_pars read_config_file(const mxArray* pars) {
  moltrav_pars p = default_moltrav_pars();
  // A null pointer stands for the omitted fifth argument.
  if (pars == nullptr) return p;
  if (!mxIsStruct(pars)) mexutil::fail("The parameters must be a struct.");
  // An empty struct array has no element 0 to read, so it gives the defaults as well.
  if (mxGetNumberOfElements(pars) == 0) return p;
  const int fields = mxGetNumberOfFields(pars);
  // Field names are not looked at, so reordering the struct's fields reassigns the parameters.
  // Fields from position kParCount on are ignored.
  for (int i = 0; i < kParCount && i < fields; ++i) {
    const mxArray* f = mxGetFieldByNumber(pars, 0, i);
    // An unset, non-numeric or empty field turns into NaN, so it meets the same check and message
    // as a number out of range.
    const bool numeric = f != nullptr && (mxIsNumeric(f) || mxIsLogical(f)) && mxGetNumberOfElements(f) > 0;
    const double v = numeric ? mxGetScalar(f) : NAN;
    if (!mexutil::truncates_to_int32(v)) {
      mexutil::fail("The parameter fields must be numbers within the 32-bit integer range.");
    }
    p[i] = static_cast<int32_t>(v);
  }
  return p;
}

// The switch has no default label, so a compiler with switch warnings can point out a new
// MapsFault value that lacks a message.
void fail_on(MapsFault fault) {
  switch (fault) {
    case MapsFault::none: return;
    case MapsFault::out_of_memory: mexutil::fail("Out of memory.");
  }
}

}  // namespace

void mexFunction(int /*nlhs*/, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  Eigen::initParallel();
  if (nrhs < 2) mexutil::fail("There must be at least 2 inputs.");
  if (nrhs > 5) mexutil::fail("Too many input arguments.");

  bool smooth = true;
  bool extrapolate = true;
  if (nrhs >= 3) smooth = read_switch(prhs[2], "The smooth switch");
  if (nrhs >= 4) extrapolate = read_switch(prhs[3], "The extrapolate switch");

  const mxArray* coil = prhs[0];
  const mxArray* body = prhs[1];
  mexutil::require_each({{coil, "The coil images"}, {body, "The bodycoil images"}}, mexutil::is_full_single,
                        " must be of type single.");

  const std::vector<uint32_t> cd = mexutil::dims_u32(coil, "CoilImages");
  const std::vector<uint32_t> bd = mexutil::dims_u32(body, "BodycoilImages");
  if (cd.size() != bd.size() && !(cd.size() == 4 && bd.size() == 3) && size_at(cd, 2) != 1) {
    mexutil::fail("The coil and the bodycoil images must have the same number of dimensions.");
  }
  for (std::size_t i = 0; i < bd.size(); ++i) {
    if (i != kCoilDim && size_at(cd, i) != bd[i]) {
      mexutil::fail("The matrix size of coil and bodycoil images must be the same.");
    }
  }

  int64_t images = 1;
  int64_t addressed = 1;
  for (std::size_t i = 2; i < cd.size(); ++i) {
    images *= cd[i];
    if (i != kCoilDim) addressed *= cd[i];
  }
  int64_t body_images = 1;
  for (std::size_t i = 2; i < bd.size(); ++i) body_images *= bd[i];
  // The lookup reads the body-coil array with its own strides: it must hold
  // every coil position outside dimension 4 along each of its own positions
  // there, and at least one of them.
  const int64_t body_coils = size_at(bd, kCoilDim);
  if (images > 0 && body_images < addressed * std::max<int64_t>(body_coils, 1)) {
    mexutil::fail("There must be a bodycoil image for every coil image position outside dimension 4.");
  }

  const moltrav_pars pars = read_config_file(nrhs == 5 ? prhs[4] : nullptr);
  const Parts<const float> coil_stack = mexutil::parts<const float>(coil);
  const Parts<const float> body_stack = mexutil::parts<const float>(body);
  float cutoff = 0.0f;
  mexutil::run_guarded([&] {
    cutoff = global_mask_cutoff(coil_stack, mxGetNumberOfElements(coil), body_stack, mxGetNumberOfElements(body), pars);
  });

  // The team that the output and the workers' images allow, fewer workers than
  // the default when only fewer fit: the maps do not depend on the count. A
  // call without images needs nothing and keeps the whole team.
  const double out_elements = static_cast<double>(mxGetNumberOfElements(coil));
  const int workers = mexutil::workers_within(mexutil::available_memory(), omp_get_max_threads(), [&](int team) {
    return maps_memory(cd[0], cd[1], images, out_elements, smooth, extrapolate, pars, team);
  });
  if (workers == 0) mexutil::fail("Out of memory.");

  const std::vector<mwSize> out_dims(cd.begin(), cd.end());
  plhs[0] = mexutil::create_output(out_dims, mxSINGLE_CLASS, mxCOMPLEX);
  float* out = mexutil::data<float>(plhs[0]);
  MapsFault fault = MapsFault::none;
  mexutil::run_guarded([&] {
    fault = compute_sensitivity_maps(coil_stack, body_stack, cd, body_coils, smooth, extrapolate, pars, cutoff, workers,
                                     out);
  });
  fail_on(fault);
}
