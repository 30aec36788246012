// out = ostrel(Data, XRes, YRes, ZRes): Data cropped or zero-padded about its
// centre to new sizes of its first three dimensions; empty sizes keep Data's.
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "Checks.h"
#include "OstrelObj.h"
#include "Output.h"
#include "Views.h"
#include "mexutil.h"

namespace {

// A size input without elements (0-by-0, 1-by-0, 0-by-1) keeps the fallback,
// Data's own length, which must fit the same range as a given size.
double size_value(const mxArray* a, double fallback, const char* name) {
  const double v = mxGetNumberOfElements(a) == 0 ? fallback : mexutil::data<double>(a)[0];
  if (!mexutil::fits_int32_size(v)) {
    mexutil::fail((std::string(name) + " must be a size from 0 to 2147483647.").c_str());
  }
  return v;
}

template <typename T>
void perform(const OstrelObj& obj, const mxArray* in, mxArray* out, const std::vector<uint32_t>& dims) {
  mexutil::run_guarded([&] {
    mexutil::with_in_out_parts<T, T>(in, out, [&](auto in_re, auto in_im, auto out_re, auto out_im) {
      obj.Perform(in_re, in_im, out_re, out_im, dims);
    });
  });
}

}  // namespace

void mexFunction(int /*nlhs*/, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  if (nrhs < 4) mexutil::fail("There must be at least 4 inputs.");
  if (nrhs > 4) mexutil::fail("Too many input arguments.");
  const mxArray* data = prhs[0];

  if (mexutil::is_empty(data)) {
    plhs[0] = mexutil::create_output({mxGetDimensions(data), mxGetDimensions(data) + mxGetNumberOfDimensions(data)},
                                     mxSINGLE_CLASS, mxREAL);
    return;
  }

  const std::initializer_list<mexutil::NamedInput> sizes{{prhs[1], "XRes"}, {prhs[2], "YRes"}, {prhs[3], "ZRes"}};
  mexutil::require_full_double(sizes, " must be of type double.");
  mexutil::require_each(sizes, mexutil::is_real, " must be real valued.");
  mexutil::require_each(sizes, mexutil::is_at_most_scalar, " must be a scalar.");

  const std::vector<uint32_t> in_dims = mexutil::dims_u32(data, "Data");
  const bool three_d = in_dims.size() >= 3;
  const double x = size_value(prhs[1], in_dims[0], "XRes");
  const double y = size_value(prhs[2], in_dims[1], "YRes");
  const double z = size_value(prhs[3], three_d ? in_dims[2] : 1.0, "ZRes");

  // Two-dimensional Data gains a third dimension only for Z above 1, judged
  // before truncation; a Z below 1 there counts as 1 (the single plane stays).
  std::vector<mwSize> out_dims{static_cast<mwSize>(x), static_cast<mwSize>(y)};
  std::vector<uint32_t> perform_dims = in_dims;
  if (three_d) {
    out_dims.push_back(static_cast<mwSize>(z));
    out_dims.insert(out_dims.end(), in_dims.begin() + 3, in_dims.end());
  } else if (z > 1.0) {
    out_dims.push_back(static_cast<mwSize>(z));
    perform_dims.push_back(1);
  }
  const OstrelObj obj{static_cast<int32_t>(x), static_cast<int32_t>(y),
                      static_cast<int32_t>(three_d || z > 1.0 ? z : 1.0), -1};

  struct ClassEntry {
    const char* name;
    mxClassID id;
    void (*run)(const OstrelObj&, const mxArray*, mxArray*, const std::vector<uint32_t>&);
  };
  static const ClassEntry kClasses[] = {
      {"single", mxSINGLE_CLASS, perform<float>},    {"double", mxDOUBLE_CLASS, perform<double>},
      {"uint32", mxUINT32_CLASS, perform<uint32_t>}, {"int32", mxINT32_CLASS, perform<int32_t>},
      {"uint64", mxUINT64_CLASS, perform<uint64_t>}, {"int64", mxINT64_CLASS, perform<int64_t>},
  };
  const ClassEntry* cls = nullptr;
  for (const ClassEntry& c : kClasses) {
    if (mexutil::is_class(data, c.name)) cls = &c;
  }
  if (!cls) mexutil::fail("Ostrel: Data type unsupported.");
  mexutil::require_not_sparse(data, "Data");

  const bool complex = mxIsComplex(data);
  plhs[0] = mexutil::create_output(out_dims, cls->id, complex ? mxCOMPLEX : mxREAL);
  cls->run(obj, data, plhs[0], perform_dims);
}
