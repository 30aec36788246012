// The views a core takes of an array's storage: for a complex array the real
// and imaginary parts of its interleaved pairs (stride 2), for a real array the
// elements (stride 1) and an absent imaginary part.
#pragma once

#include "Strided.h"
#include "mex.h"
#include "mexutil.h"

namespace mexutil {

// Returns f(re, im) with the compile-time-stride views of a's elements of type
// T, so that f is compiled once for each storage.
template <typename T, typename F>
decltype(auto) with_parts(const mxArray* a, F&& f) {
  T* p = data<T>(a);
  if (mxIsComplex(a)) return f(real_part(p), imag_part(p));
  return f(Strided<T>{p}, Strided<T>{});
}

// Returns f(in_re, in_im, out_re, out_im) with the views of an input and of an
// output made for it, of one storage: both interleaved when the input is
// complex (its output is complex too, or holds no elements), else both real.
template <typename TIn, typename TOut, typename F>
decltype(auto) with_in_out_parts(const mxArray* in, mxArray* out, F&& f) {
  TIn* p = data<TIn>(in);
  TOut* q = data<TOut>(out);
  if (mxIsComplex(in)) return f(real_part(p), imag_part(p), real_part(q), imag_part(q));
  return f(Strided<TIn>{p}, Strided<TIn>{}, Strided<TOut>{q}, Strided<TOut>{});
}

// The run-time-stride views of a's elements of type T; both absent for a null a.
template <typename T>
Parts<T> parts(const mxArray* a) {
  if (!a) return {};
  return Parts<T>::of(data<T>(a), mxIsComplex(a));
}

}  // namespace mexutil
