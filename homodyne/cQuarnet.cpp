// The half-shift routines compiled for split (stride 1) and interleaved
// (stride 2) single-precision parts.
#include "cQuarnet.h"

// Both parts share one View type, so a real and an imaginary part of different strides get no
// instantiation here. The body ends in its own semicolon, so uses of the macro add none.
#define CQUARNET_INSTANTIATE(View)                                                     \
  template void MR_fftshift<View>(View, View, const int32_t*, int32_t, int32_t);       \
  template void MR_ifftshift<View>(View, View, const int32_t*, int32_t, int32_t);      \
  template void MR_fftshift_dim1<View>(View, View, const int32_t*, int32_t, int32_t);  \
  template void MR_fftshift_dim2<View>(View, View, const int32_t*, int32_t, int32_t);  \
  template void MR_fftshift_dim3<View>(View, View, const int32_t*, int32_t, int32_t);  \
  template void MR_ifftshift_dim1<View>(View, View, const int32_t*, int32_t, int32_t); \
  template void MR_ifftshift_dim2<View>(View, View, const int32_t*, int32_t, int32_t); \
  template void MR_ifftshift_dim3<View>(View, View, const int32_t*, int32_t, int32_t);

using SplitPart = Strided<float, 1>;
using InterleavedPart = Strided<float, 2>;
// The argument must be an alias, because the comma in Strided<float, 1> would split it into two
// macro arguments.
CQUARNET_INSTANTIATE(SplitPart)
CQUARNET_INSTANTIATE(InterleavedPart)
