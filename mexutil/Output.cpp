#include "Output.h"

#include <new>

#include "Memory.h"
#include "mexutil.h"

namespace mexutil {

void refuse_beyond_memory(double bytes) {
  if (!fits_in_memory(bytes, available_memory())) fail("Out of memory.");
}

double output_bytes(const std::vector<mwSize>& dims, mxClassID cls, mxComplexity complexity) {
  mxArray* probe = mxCreateNumericMatrix(0, 0, cls, mxREAL);
  double bytes = static_cast<double>(mxGetElementSize(probe)) * (complexity == mxCOMPLEX ? 2 : 1);
  mxDestroyArray(probe);
  for (mwSize d : dims) bytes *= static_cast<double>(d);
  return bytes;
}

#ifdef MRMEX_OCTAVE_HOST

namespace {

// One call of an Octave builtin; a host error (memory, index type) becomes ours.
// The trap catches the host's errors but lets its std::bad_alloc through.
mxArray* call_builtin(const char* fn, std::vector<mxArray*> args) {
  args.insert(args.begin(), mxCreateString(fn));
  mxArray* out = nullptr;
  mxArray* err = nullptr;
  bool no_memory = false;
  try {
    err = mexCallMATLABWithTrap(1, &out, static_cast<int>(args.size()), args.data(), "builtin");
  } catch (const std::bad_alloc&) {
    no_memory = true;
  }
  for (mxArray* a : args) mxDestroyArray(a);
  if (err) mxDestroyArray(err);
  if (err || no_memory) fail("Out of memory.");
  return out;
}

mxArray* scalar(mxClassID cls, double value) {
  mxArray* a = mxCreateNumericMatrix(1, 1, cls, mxREAL);
  if (cls == mxSINGLE_CLASS) {
    *data<float>(a) = static_cast<float>(value);
  } else {
    *data<double>(a) = value;
  }
  return a;
}

}  // namespace

mxArray* create_output(const std::vector<mwSize>& dims, mxClassID cls, mxComplexity complexity, Fill) {
  const bool complex = complexity == mxCOMPLEX;
  if (complex && cls != mxSINGLE_CLASS && cls != mxDOUBLE_CLASS) fail("Complex outputs are single or double.");
  // An output beyond what the system can give could only fail or be killed
  // when the host fills or copies it, so it is refused before the host is asked.
  refuse_beyond_memory(output_bytes(dims, cls, complexity));
  // A single size would mean a square array to resize.
  mxArray* size = mxCreateDoubleMatrix(1, dims.size() < 2 ? 2 : dims.size(), mxREAL);
  double* s = data<double>(size);
  double count = 1.0;
  for (std::size_t k = 0; k < mxGetNumberOfElements(size); ++k) {
    s[k] = k < dims.size() ? static_cast<double>(dims[k]) : 1.0;
    count *= s[k];
  }
  // resize pads a 1 x 1 seed with zeros. Octave narrows a complex value whose
  // imaginary parts are all zero to real, so the complex seed holds 0 + 1i
  // until the array is made, and its element is cleared afterwards.
  mxArray* seed = mxCreateNumericMatrix(1, 1, cls, mxREAL);
  if (complex) seed = call_builtin("complex", {seed, scalar(cls, 1.0)});
  mxArray* out = call_builtin("resize", {seed, size});
  if (complex && count > 0) {
    if (cls == mxSINGLE_CLASS) {
      data<float>(out)[1] = 0.0f;
    } else {
      data<double>(out)[1] = 0.0;
    }
  }
  return out;
}

#else

mxArray* create_output(const std::vector<mwSize>& dims, mxClassID cls, mxComplexity complexity, Fill fill) {
  refuse_beyond_memory(output_bytes(dims, cls, complexity));
  mxArray* out = fill == Fill::Overwritten
                     ? mxCreateUninitNumericArray(dims.size(), const_cast<mwSize*>(dims.data()), cls, complexity)
                     : mxCreateNumericArray(dims.size(), dims.data(), cls, complexity);
  if (!out) fail("Out of memory.");
  return out;
}

#endif

}  // namespace mexutil
