// Test-only probe of the label converters:
//   C = plenhu_probe('labels', Labels)   the 33 columns (n x 1, in their element types) and count
//   v = plenhu_probe('dataind', DataInd) the 0-based label numbers as a uint32 row
//   b = plenhu_probe('cast', A, type)    A's first size(A, 1) elements converted to OutputType type
#include <cstring>
#include <string>
#include <vector>

#include "MexConverters.h"
#include "Output.h"
#include "mexutil.h"

namespace {

// Runs label converters on host arrays and returns what they produce as new host arrays. The mode
// string picks the branch, the converter fills C++ storage inside run_guarded, and column copies
// most results out, taking the host class from class_of. This primary template has no body, so an
// element type without a specialisation below fails to build instead of getting a wrong class.
template <typename T>
constexpr mxClassID class_of();
// One line per type: the table reads as one.
// clang-format off
template <> constexpr mxClassID class_of<uint8_t>() { return mxUINT8_CLASS; }
template <> constexpr mxClassID class_of<uint16_t>() { return mxUINT16_CLASS; }
template <> constexpr mxClassID class_of<uint32_t>() { return mxUINT32_CLASS; }
template <> constexpr mxClassID class_of<int16_t>() { return mxINT16_CLASS; }
template <> constexpr mxClassID class_of<int32_t>() { return mxINT32_CLASS; }
template <> constexpr mxClassID class_of<uint64_t>() { return mxUINT64_CLASS; }
template <> constexpr mxClassID class_of<float>() { return mxSINGLE_CLASS; }
// clang-format on

template <typename T>
mxArray* column(const std::vector<T>& v, mwSize rows, mwSize cols = 1) {
  // The copy below takes its length from v, so rows * cols must equal v.size().
  mxArray* a = mexutil::create_output({rows, cols}, class_of<T>(), mxREAL);
  std::copy(v.begin(), v.end(), mexutil::data<T>(a));
  return a;
}

// Walks the columns twice, first for the field names and then for the values; both walks must use
// the same order, since k alone pairs a value with its name.
mxArray* labels(const mxArray* in) {
  LabelObjBasic l;
  mexutil::run_guarded([&] { l = MEX_Labels_mat2c(in); });
  std::vector<const char*> names;
  l.for_each_column([&](const char* name, const auto&) { names.push_back(name); });
  // Added last, so its field number is the value k holds after the second walk.
  names.push_back("count");
  mxArray* out = mxCreateStructMatrix(1, 1, static_cast<int>(names.size()), names.data());
  int k = 0;
  l.for_each_column([&](const char*, const auto& c) { mxSetFieldByNumber(out, 0, k++, column(c, c.size())); });
  mxSetFieldByNumber(out, 0, k, mxCreateDoubleScalar(l.count));
  return out;
}

template <typename T>
mxArray* cast_to(const mxArray* a, OutputType type, mwSize n) {
  // T and type are passed separately and must name the same element type, or the buffer would not
  // match what is written to it.
  std::vector<T> buffer(n);
  mexutil::run_guarded([&] { MEX_cast_input(a, type, buffer.data(), n); });
  return column(buffer, n);
}

mxArray* cast(const mxArray* a, int type) {
  // Rows, not elements: a 4 x 3 input converts only its first column, 4 values.
  const mwSize n = mxGetM(a);
  switch (type) {
    case output_uint8: return cast_to<uint8_t>(a, output_uint8, n);
    case output_uint16: return cast_to<uint16_t>(a, output_uint16, n);
    case output_uint32: return cast_to<uint32_t>(a, output_uint32, n);
    case output_int32: return cast_to<int32_t>(a, output_int32, n);
    case output_int16: return cast_to<int16_t>(a, output_int16, n);
    case output_uint64: return cast_to<uint64_t>(a, output_uint64, n);
    case output_single: return cast_to<float>(a, output_single, n);
    case output_complex_single: {
      // Each complex value takes two floats, so n = 3 needs 6, the same interleaved layout as the
      // complex output.
      std::vector<float> pairs(2 * n);
      mexutil::run_guarded([&] { MEX_cast_input(a, output_complex_single, pairs.data(), n); });
      mxArray* out = mexutil::create_output({n, 1}, mxSINGLE_CLASS, mxCOMPLEX);
      std::copy(pairs.begin(), pairs.end(), mexutil::data<float>(out));
      return out;
    }
    // Passes any other type number on with a count of zero; if the call returns without writing,
    // the result is 0.
    default: {
      float unused = 0;
      mexutil::run_guarded([&] { MEX_cast_input(a, static_cast<OutputType>(type), &unused, 0); });
      return mxCreateDoubleScalar(unused);
    }
  }
}

}  // namespace

void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  (void)nlhs;
  // A mode longer than 15 characters is cut to fit and matches no branch.
  char mode[16] = {0};
  if (nrhs < 2 || !mxIsChar(prhs[0])) mexutil::fail("Usage: plenhu_probe(mode, ...).");
  mxGetString(prhs[0], mode, sizeof mode);
  if (std::strcmp(mode, "labels") == 0) {
    plhs[0] = labels(prhs[1]);
  } else if (std::strcmp(mode, "dataind") == 0) {
    std::vector<uint32_t> v;
    mexutil::run_guarded([&] { v = MEX_DataInd2Vector(prhs[1]); });
    // Overrides the default single column: 5 labels give a 1 x 5 row.
    plhs[0] = column(v, 1, v.size());
  } else if (std::strcmp(mode, "cast") == 0 && nrhs == 3) {
    plhs[0] = cast(prhs[1], static_cast<int>(mxGetScalar(prhs[2])));
  } else {
    mexutil::fail("Unknown probe.");
  }
}
