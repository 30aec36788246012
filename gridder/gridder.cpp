// K = gridder(InputKpos, InputData, InputDataWeight, InputKspaceSize,
//             InputOverSampling, InputKernelWidth [, OneDimensional])
// Kaiser-Bessel gridding of weighted k-space samples onto the oversampled grid,
// or, with the seventh input on, linear resampling of each data column along kx.
// The output is complex single of size [Kx, Ky, Kz, N].
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "Checks.h"
#include "GridSize.h"
#include "Gridding.h"
#include "Gridding1D.h"
#include "KaiserBessel.h"
#include "Output.h"
#include "Strided.h"
#include "Views.h"
#include "mexutil.h"

namespace {

using mexutil::fail;

// Output elements accepted: an index guard far beyond memory, so no size product overflows.
constexpr double kMaxOutputElements = 68719476736.0;  // 2^36

bool more_than_2d(const mxArray* a) { return mxGetNumberOfDimensions(a) > 2; }

bool real_single(const mxArray* a, std::size_t count) {
  return mxGetNumberOfElements(a) == count && mexutil::is_class(a, "single") && !mxIsComplex(a);
}

bool readable_flag(const mxArray* a) { return mxIsNumeric(a) || mxIsLogical(a) || mxIsChar(a); }

// The first element of a numeric, logical or char array as a double (real part
// when complex); an array without elements reads 0.
double first_value(const mxArray* a) {
  if (mxGetNumberOfElements(a) == 0) return 0;
  if (mxIsSparse(a)) {
    // Element (1,1) is stored only when column 1 has an entry in row 1.
    const mwIndex* jc = mxGetJc(a);
    const mwIndex* ir = mxGetIr(a);
    if (jc[1] == 0 || ir[0] != 0) return 0;
    return mxIsLogical(a) ? mexutil::data<mxLogical>(a)[0] : mexutil::data<double>(a)[0];
  }
  switch (mxGetClassID(a)) {
    case mxDOUBLE_CLASS: return mexutil::data<double>(a)[0];
    case mxSINGLE_CLASS: return mexutil::data<float>(a)[0];
    case mxINT8_CLASS: return mexutil::data<int8_t>(a)[0];
    case mxUINT8_CLASS: return mexutil::data<uint8_t>(a)[0];
    case mxINT16_CLASS: return mexutil::data<int16_t>(a)[0];
    case mxUINT16_CLASS: return mexutil::data<uint16_t>(a)[0];
    case mxINT32_CLASS: return mexutil::data<int32_t>(a)[0];
    case mxUINT32_CLASS: return mexutil::data<uint32_t>(a)[0];
    case mxINT64_CLASS: return static_cast<double>(mexutil::data<int64_t>(a)[0]);
    case mxUINT64_CLASS: return static_cast<double>(mexutil::data<uint64_t>(a)[0]);
    case mxLOGICAL_CLASS: return mexutil::data<mxLogical>(a)[0];
    case mxCHAR_CLASS: return mexutil::data<mxChar>(a)[0];
    default: return 0;
  }
}

bool finite_positive(float v) { return std::isfinite(v) && v > 0; }

}  // namespace

void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  if (nrhs < 6 || nrhs > 7) fail("Incorrect no. input arguments.");
  if (nlhs != 1) fail("Incorrect no. output arguments.");
  const mxArray* in_kpos = prhs[0];
  const mxArray* in_data = prhs[1];
  const mxArray* in_weight = prhs[2];
  const mxArray* in_size = prhs[3];
  const mxArray* in_os = prhs[4];
  const mxArray* in_width = prhs[5];
  if (more_than_2d(in_kpos)) fail("Incorrect no. dimensions for InputKpos.");
  if (more_than_2d(in_data)) fail("Incorrect no. dimensions for InputData.");
  if (more_than_2d(in_weight)) fail("Incorrect no. dimensions for InputDataWeight.");
  if (mxGetM(in_kpos) != mxGetM(in_data)) fail("No. rows do not match for InputKpos and InputData.");
  if (mxGetM(in_kpos) != mxGetM(in_weight)) fail("No. rows do not match for InputKpos and InputDataWeight.");
  if (mxGetN(in_kpos) != 3) fail("InputKpos should have 3 column.");
  if (mxGetN(in_weight) != 1) fail("InputDataWeight should have 1 columns.");
  if (!real_single(in_size, 3)) fail("InputKspaceSize should be of type single and contain 3 real-valued scalars.");
  if (!real_single(in_os, 1)) fail("InputOverSampling should be of type single and contain a real-valued scalar.");
  if (!real_single(in_width, 1)) fail("InputKernelWidth should be of type single and contain a real-valued scalar.");
  if (!mexutil::is_class(in_data, "single")) fail("The input data must be of type single.");
  if (!mexutil::is_class(in_kpos, "single")) fail("The kpos array must be of type single.");
  if (!mexutil::is_class(in_weight, "single")) fail("The weights must be of type single.");

  // Values the checks above let through but that have no meaning or would
  // index outside the grid.
  const float* kspace_size = mexutil::data<float>(in_size);
  for (int a = 0; a < 3; ++a) {
    if (!(std::isfinite(kspace_size[a]) && kspace_size[a] >= 0)) {
      fail("InputKspaceSize should contain finite sizes of at least 0.");
    }
  }
  const float os = *mexutil::data<float>(in_os);
  const float width = *mexutil::data<float>(in_width);
  if (!finite_positive(os)) fail("InputOverSampling should be finite and above 0.");
  if (!finite_positive(width)) fail("InputKernelWidth should be finite and above 0.");
  const bool flag_given = nrhs == 7 && !mexutil::is_empty(prhs[6]);
  if (flag_given && !readable_flag(prhs[6])) fail("The 1-D mode flag should be numeric, logical or char.");
  GridSize grid;
  if (!make_grid_size(kspace_size, os, grid)) fail("InputKspaceSize gives a grid too large for memory.");
  const int64_t m = static_cast<int64_t>(mxGetM(in_kpos));
  const int64_t n = static_cast<int64_t>(mxGetN(in_data));
  const double grid_elements = static_cast<double>(grid.size[0]) * grid.size[1] * grid.size[2];
  const double output_elements = grid_elements * static_cast<double>(n);
  if (output_elements > kMaxOutputElements) fail("The output would be too large for memory.");

  // 1-D mode flag: a NaN first element counts as on.
  const bool one_d = flag_given && first_value(prhs[6]) != 0;
  if (one_d && (m > mexutil::kInt32Max || n > mexutil::kInt32Max)) fail("InputData is too large for the 1-D mode.");

  const float beta = kb_shape_parameter(os, width);
  if (std::isnan(beta)) fail("InputKernelWidth is too small for a kernel shape.");
  // Past this the peak cubed or the sums overflow and the taps would be 0 * inf.
  // The peak is judged first: for such widths the sums run over whole grid axes.
  const char* const width_too_large = "InputKernelWidth is too large for InputOverSampling.";
  std::vector<double> kb;
  mexutil::run_guarded([&] { kb = calckbkernel(width, beta, kKernelTableSize); });
  if (!std::isfinite(kb[0] * kb[0] * kb[0])) fail(width_too_large);
  double norm = 0;
  mexutil::run_guarded([&] { norm = kb_normalisation(grid.size, grid.half, os, width, beta); });
  if (!(norm >= std::numeric_limits<double>::min())) fail(width_too_large);

  const std::vector<mwSize> out_dims{grid.size[0], grid.size[1], grid.size[2], static_cast<mwSize>(n)};
  // The 1-D mode's query scratch grows with Kx as the output does, and the
  // two are held together.
  if (one_d && output_elements > 0) {
    mexutil::refuse_beyond_memory(mexutil::output_bytes(out_dims, mxSINGLE_CLASS, mxCOMPLEX) +
                                  grid_1d_scratch_bytes(grid));
  }
  plhs[0] = mexutil::create_output(out_dims, mxSINGLE_CLASS, mxCOMPLEX);
  // Nothing to write; the 1-D mode would still lay out all Kx query positions.
  if (output_elements == 0) return;
  float* out = mexutil::data<float>(plhs[0]);
  const Strided<float, 2> out_re = real_part(out);
  const Strided<float, 2> out_im = imag_part(out);

  // The kx, ky and kz positions are the real parts of InputKpos.
  mexutil::run_guarded([&] {
    mexutil::with_parts<const float>(in_kpos, [&](auto kpos, auto) {
      mexutil::with_parts<const float>(in_data, [&](auto data_re, auto data_im) {
        if (one_d) {
          grid_1d(grid, os, kpos, data_re, data_im, m, n, out_re, out_im);
          return;
        }
        mexutil::with_parts<const float>(in_weight, [&](auto weight_re, auto weight_im) {
          grid_kspace(grid, kb, norm, os, width, kpos, data_re, data_im, weight_re, weight_im, m, n, out_re, out_im);
        });
      });
    });
  });
}
