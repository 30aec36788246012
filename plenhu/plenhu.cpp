// [Out, OutIndex] = plenhu(Data, DataInd, Labels, KyRange, KzRange,
//     KyOversampling, KzOversampling, Samples, NoZeroPad, ProcIdenticalProfs,
//     ImmediateAveraging, FixedKyRange)
// Sorts the profiles of Data (one per DataInd entry, nsamples = size(Data, 1)
// samples each) into the 12-dimensional k-space array Out by their labels;
// OutIndex names, per line of Out, the 1-based label of the last profile
// placed there. Inputs 4 to 7 must be passed and may be empty ([]).
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "CastElements.h"
#include "Checks.h"
#include "Memory.h"
#include "MexConverters.h"
#include "Output.h"
#include "PlenhuObjBasic.h"
#include "Views.h"
#include "mexutil.h"

namespace {

// Positions in prhs, in the order of the call. kInputCount stays last because it doubles as the
// upper limit on nrhs.
enum Input {
  kData,
  kDataInd,
  kLabels,
  kKyRange,
  kKzRange,
  kKyOversampling,
  kKzOversampling,
  kSamples,
  kNoZeroPad,
  kProcIdenticalProfs,
  kImmediateAveraging,
  kFixedKyRange,
  kInputCount
};
// The seven inputs before Samples have positions 0 to 6, so the value of kSamples, 7, is also
// their count. The message for too few inputs spells out that number and has to change with it.
constexpr int kRequiredInputs = kSamples;

constexpr const char* kTooLarge = "The sorted output would be too large.";
// What a failure that carries no text of its own reports.
constexpr const char* kUnknownFailure = "An unknown error occured";

using mexutil::fail;

std::size_t ndims(const mxArray* a) { return mxGetNumberOfDimensions(a); }
std::size_t dim(const mxArray* a, std::size_t i) { return mxGetDimensions(a)[i]; }

// Element k, counted from zero, is read as mxLogical with no class test here, so callers run
// check_class first.
bool logical_at(const mxArray* a, std::size_t k) { return mexutil::data<const mxLogical>(a)[k] != 0; }

// A passed input that is not empty, else null.
const mxArray* given(int nrhs, const mxArray* prhs[], int i) {
  // The count is tested before prhs[i] is read, since entries past nrhs do not exist. An omitted
  // input and [] both give null, which leaves the caller's default in place.
  return i < nrhs && !mexutil::is_empty(prhs[i]) ? prhs[i] : nullptr;
}

// "<name> must be of type <cls>." unless a is of class cls, then the refusal
// of a sparse a.
void check_class(const mxArray* a, const char* name, const char* cls) {
  if (!mexutil::is_class(a, cls)) fail((std::string(name) + " must be of type " + cls + ".").c_str());
  mexutil::require_not_sparse(a, name);
}

// Shape is judged before class, so an input wrong in both respects reports its shape.
void check_scalar(const mxArray* a, const char* name, const char* cls, const char* shape_message) {
  if (!mexutil::is_row_of(a, 1)) fail(shape_message);
  check_class(a, name, cls);
}

void check_pair(const mxArray* a, const char* name, const char* cls, const char* shape_message) {
  // Both 1x2 and 2x1 pass. Arrays of three or more dimensions are refused first, so the product of
  // the first two dimensions is the full element count.
  if (ndims(a) >= 3 || dim(a, 0) * dim(a, 1) != 2) fail(shape_message);
  check_class(a, name, cls);
}

// A k-space range: two doubles truncated toward zero to 32-bit integers.
std::vector<int32_t> read_range(const mxArray* a, const char* name, const char* shape_message,
                                const char* value_message) {
  check_pair(a, name, "double", shape_message);
  std::vector<int32_t> range(2);
  for (std::size_t k = 0; k < 2; ++k) {
    const double v = mexutil::real_at(a, k);
    // The test has to come before the cast: converting a double outside the int32_t range is
    // undefined behaviour. Within it, -3.7 becomes -3 and 3.7 becomes 3.
    if (!mexutil::truncates_to_int32(v)) fail(value_message);
    range[k] = static_cast<int32_t>(v);
  }
  return range;
}

// Turns the fault the sorter recorded into an error message; only none lets the call go on.
void fail_on(GeometryFault fault) {
  switch (fault) {
    case GeometryFault::none: return;
    case GeometryFault::ky_range_empty: fail("The fitted ky range (KyRange, Samples) holds no lines.");
    case GeometryFault::kz_range_empty: fail("The fitted kz range (KzRange, Samples) holds no lines.");
    case GeometryFault::ky_outside_range: fail("Measured ky values lie outside the fitted KyRange.");
    case GeometryFault::kz_outside_range: fail("Measured kz values lie outside the fitted KzRange.");
    case GeometryFault::too_large: fail(kTooLarge);
    case GeometryFault::out_of_memory: fail("Out of memory.");
  }
}

}  // namespace

// Optional inputs are checked first, then labels and profile numbers are converted and bounded,
// then the sorter works out the output dimensions, and only then are the outputs created and
// filled. Each stage relies on the checks before it, so the order matters.
void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  if (nrhs < kRequiredInputs) fail("There must be at least 7 inputs.");
  if (nrhs > kInputCount) fail("Too many input arguments.");

  const mxArray* data = prhs[kData];
  // Empty Data ends the call before any other input is looked at, with empty single outputs of
  // Data's own dimensions. Past this point the sample count is at least 1.
  if (mexutil::is_empty(data)) {
    const std::vector<mwSize> empty(mxGetDimensions(data), mxGetDimensions(data) + ndims(data));
    plhs[0] = mexutil::create_output(empty, mxSINGLE_CLASS, mxREAL);
    if (nlhs >= 2) plhs[1] = mexutil::create_output(empty, mxSINGLE_CLASS, mxREAL);
    return;
  }

  std::vector<uint32_t> samples;
  if (const mxArray* a = given(nrhs, prhs, kSamples)) {
    if (ndims(a) > 2 || dim(a, 1) != 3) fail("Samples must be a matrix with 3 columns");
    if (dim(a, 0) != 1) fail("Samples must have 1 row");
    check_class(a, "Samples", "double");
    for (std::size_t k = 0; k < 3; ++k) {
      samples.push_back(static_cast<uint32_t>(plenhu_cast::truncate<int64_t>(mexutil::real_at(a, k))));
    }
  }

  std::vector<bool> no_zero_pad{false, false};
  if (const mxArray* a = given(nrhs, prhs, kNoZeroPad)) {
    check_pair(a, "NoZeroPad", "logical", "NoZeroPad must be a vector with length 2");
    no_zero_pad = {logical_at(a, 0), logical_at(a, 1)};
  }

  process_enum mode = process_overwrite;
  if (const mxArray* a = given(nrhs, prhs, kProcIdenticalProfs)) {
    check_scalar(a, "ProcIdenticalProfs", "double", "ProcIdenticalProfs must be a scalar value");
    // Exactly the values that truncate to 0, 1 or 2 (NaN fails).
    const double v = mexutil::real_at(a, 0);
    // Written as a negated range test because both comparisons are false for NaN, which is thus
    // refused. For example, -0.5 gives mode 0, 2.9 gives mode 2, and 3.0 fails.
    if (!(v > -1.0 && v < 3.0)) fail("ProcIdenticalProfs must be either 0, 1 or 2.");
    mode = static_cast<process_enum>(static_cast<int32_t>(v));
  }

  bool immediate_averaging = false;
  if (const mxArray* a = given(nrhs, prhs, kImmediateAveraging)) {
    check_scalar(a, "ImmediateAveraging", "logical", "ImmediateAveraging must be a scalar value");
    immediate_averaging = logical_at(a, 0);
  }

  bool fixed_ky_range = false;
  if (const mxArray* a = given(nrhs, prhs, kFixedKyRange)) {
    check_scalar(a, "FixedKyRange", "logical", "FixedKyRange must be a scalar value");
    fixed_ky_range = logical_at(a, 0);
  }

  if (const mxArray* a = given(nrhs, prhs, kKyOversampling)) {
    check_scalar(a, "KyOversampling", "double", "KyOversampling must be a scalar value");
  }
  if (const mxArray* a = given(nrhs, prhs, kKzOversampling)) {
    check_scalar(a, "KzOversampling", "double", "KzOversampling must be a scalar value");
  }

  // An empty vector means that no range was given; the sorter then receives a null pointer instead
  // of two values.
  std::vector<int32_t> ky_range;
  if (const mxArray* a = given(nrhs, prhs, kKyRange)) {
    ky_range = read_range(a, "KyRange", "KyRange must be a vector with 2 elements",
                          "KyRange values must lie within the 32-bit integer range.");
  }
  std::vector<int32_t> kz_range;
  if (const mxArray* a = given(nrhs, prhs, kKzRange)) {
    kz_range = read_range(a, "KzRange", "KzRange must be a vector with 2 elements",
                          "KzRange values must lie within the 32-bit integer range.");
  }

  if (!mxIsStruct(prhs[kLabels])) fail("The Labels must be a struct.");
  if (!mexutil::is_class(data, "single")) fail("Data must be of type single.");
  const mxArray* data_ind = prhs[kDataInd];
  if (!mexutil::is_class(data_ind, "uint32") && !mexutil::is_class(data_ind, "single") &&
      !mexutil::is_class(data_ind, "double")) {
    fail("DataInd must be of type uint32, single or double.");
  }
  mexutil::require_not_sparse(data_ind, "DataInd");
  if (mexutil::is_empty(data_ind) || mxGetN(data_ind) == 0) fail("DataInd cannot be empty.");

  LabelObjBasic labels;
  std::vector<uint32_t> profiles;
  // The results are declared outside the lambda because the checks below and the sorter use them
  // after the guarded call.
  mexutil::run_guarded(
      [&] {
        labels = MEX_Labels_mat2c(prhs[kLabels]);
        profiles = MEX_DataInd2Vector(data_ind);
      },
      kUnknownFailure);

  // What the sort reads must exist: every named label, and every profile's samples.
  if (labels.count == 0) fail("Labels.typ cannot be empty.");
  // Entries count from zero here: with 10 labels, 9 passes and 10 is refused. Plenhu indexes the
  // label arrays with them directly and adds 1 again when it writes OutIndex.
  for (uint32_t li : profiles) {
    if (li >= static_cast<uint32_t>(labels.count)) {
      fail("DataInd entries must lie between 1 and the number of labels.");
    }
  }
  const std::size_t nsamples = dim(data, 0);
  // The count is later narrowed to int32_t for the sorter.
  if (nsamples > mexutil::kInt32Max) fail(kTooLarge);
  // Dividing avoids a product that could overflow. Data of 128 x 50 x 2 holds 12800 / 128 = 100
  // profiles, so 101 entries fail, while fewer than 100 are accepted and leave the trailing
  // profiles unread.
  if (profiles.size() > mxGetNumberOfElements(data) / nsamples) {
    fail("Data holds fewer profiles than DataInd has entries.");
  }

  // The output, the index and the sort's scratch are judged together, before
  // the sorter takes any of them.
  const MemoryFigure memory{mexutil::available_memory(), mxIsComplex(data)};
  // The optional lets the sorter be built inside the guarded lambda and still be used after it.
  std::optional<PlenhuObjBasic> sorter;
  mexutil::run_guarded(
      [&] {
        // labels is moved into the sorter, so nothing below may read it; the label count had to be
        // checked earlier.
        sorter.emplace(std::move(labels), profiles, ky_range.empty() ? nullptr : ky_range.data(),
                       kz_range.empty() ? nullptr : kz_range.data(), samples, static_cast<int32_t>(nsamples),
                       no_zero_pad, mode, immediate_averaging, fixed_ky_range, memory);
      },
      kUnknownFailure);
  // Has to run before dims is read, since the output is sized from it.
  fail_on(sorter->fault);

  std::vector<mwSize> dims(sorter->dims.begin(), sorter->dims.end());
  // Average mode adds into this array, and lines without a profile are not written at all, so the
  // sort relies on it starting at zero.
  plhs[0] = mexutil::create_output(dims, mxSINGLE_CLASS, mxIsComplex(data) ? mxCOMPLEX : mxREAL);
  // Only after Out is created does the sample dimension shrink to 1, which leaves one index entry
  // per line: 256 x 128 samples give 1 x 128 entries.
  dims[0] = 1;
  // Without a second output the index goes to working memory of one entry per line.
  std::vector<uint32_t> unused_index;
  uint32_t* index = nullptr;
  if (nlhs >= 2) {
    plhs[1] = mexutil::create_output(dims, mxUINT32_CLASS, mxREAL);
    index = mexutil::data<uint32_t>(plhs[1]);
  } else {
    // This product equals the line count Plenhu derives from its own dims. Plenhu writes the index
    // whether or not it was asked for, so the buffer must cover every line.
    std::size_t lines = 1;
    for (mwSize d : dims) lines *= d;
    mexutil::run_guarded([&] { unused_index.resize(lines); }, kUnknownFailure);
    // Taken after the resize, which allocates the storage.
    index = unused_index.data();
  }

  mexutil::run_guarded(
      [&] {
        // The generic lambda receives views of the real and imaginary parts. Plenhu is defined in
        // another source file and explicitly instantiated there for strides 1 and 2 with a
        // uint32_t* index, so another view or index type would need its own instantiation to link.
        mexutil::with_in_out_parts<const float, float>(data, plhs[0],
                                                       [&](auto in_re, auto in_im, auto out_re, auto out_im) {
                                                         sorter->Plenhu(in_re, in_im, out_re, out_im, index);
                                                       });
      },
      kUnknownFailure);
}
