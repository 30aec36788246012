// Circular half shifts of real/imaginary single arrays along one of the first
// three axes, in place: MR_fftshift moves index 0 to floor(n / 2),
// MR_ifftshift moves it back. Parts are views (interp/Strided.h); an absent
// imaginary view (null) shifts the real part only. sizes holds ndims signed
// entries in column-major order; every size from the fourth on counts volumes.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include <omp.h>

#include "Strided.h"

namespace cquarnet_detail {

// Block geometry of one shift: lines of n blocks of len elements, line_stride
// elements apart inside a volume; lines_per_vol lines per volume.
struct ShiftPlan {
  int64_t n = 0, len = 0, lines_per_vol = 0, line_stride = 0, vol = 0, volumes = 0;
  int64_t a = 0;  // blocks 0 ... a - 1 move up by b = n - a
};

// Geometry for 1-based axis (1, 2 or 3); false when the sizes do not describe
// that axis (fewer than 2 or than axis entries, or a negative size).
inline bool make_plan(const int32_t* sizes, int32_t ndims, int32_t axis, bool forward, ShiftPlan& p) {
  if (axis < 1 || axis > 3 || ndims < 2 || ndims < axis) return false;
  for (int32_t d = 0; d < ndims; ++d) {
    if (sizes[d] < 0) return false;
  }
  const int64_t d0 = sizes[0], d1 = sizes[1], d2 = ndims >= 3 ? sizes[2] : 1;
  p.volumes = 1;
  for (int32_t d = 3; d < ndims; ++d) p.volumes *= sizes[d];
  p.vol = d0 * d1 * d2;
  if (axis == 1) {
    p.n = d0, p.len = 1, p.lines_per_vol = d1 * d2, p.line_stride = d0;
  } else if (axis == 2) {
    p.n = d1, p.len = d0, p.lines_per_vol = d2, p.line_stride = d0 * d1;
  } else {
    p.n = d2, p.len = d0 * d1, p.lines_per_vol = 1, p.line_stride = p.vol;
  }
  const int64_t h = p.n / 2;
  p.a = forward ? p.n - h : h;
  return true;
}

// One pass over all volumes of one part: per line, blocks a ... n - 1 go to a
// scratch buffer, blocks 0 ... a - 1 move up by b (copied from the top down,
// since source and destination overlap when a > b), then the scratch fills
// blocks 0 ... b - 1.
template <class View>
void shift_part(View x, const ShiftPlan& p) {
  const int64_t b = p.n - p.a;
  const int64_t tail = b * p.len;    // elements in the scratch
  const int64_t head = p.a * p.len;  // elements that move up
  if (tail == 0 || p.vol == 0 || p.volumes <= 0) return;
  const int64_t team = std::max<int64_t>(1, std::min<int64_t>(omp_get_max_threads(), p.volumes));
  std::vector<float> scratch(static_cast<std::size_t>(team * tail));
#pragma omp parallel for schedule(static) num_threads(team)
  for (int64_t v = 0; v < p.volumes; ++v) {
    float* s = scratch.data() + omp_get_thread_num() * tail;
    for (int64_t l = 0; l < p.lines_per_vol; ++l) {
      const View line = x + (v * p.vol + l * p.line_stride);
      for (int64_t e = 0; e < tail; ++e) s[e] = line[head + e];
      for (int64_t e = head - 1; e >= 0; --e) line[tail + e] = line[e];
      for (int64_t e = 0; e < tail; ++e) line[e] = s[e];
    }
  }
}

template <class View>
void shift(View re, View im, const int32_t* sizes, int32_t ndims, int32_t axis, int32_t want_axis, bool forward) {
  ShiftPlan p;
  if (axis != want_axis || !make_plan(sizes, ndims, axis, forward, p)) return;
  shift_part(re, p);
  if (im) shift_part(im, p);
}

}  // namespace cquarnet_detail

// Axis-specific routines; each shifts along its own axis and ignores a call
// whose axis number is not its own.
template <class View>
void MR_fftshift_dim1(View re, View im, const int32_t* sizes, int32_t ndims, int32_t axis) {
  cquarnet_detail::shift(re, im, sizes, ndims, axis, 1, true);
}
template <class View>
void MR_fftshift_dim2(View re, View im, const int32_t* sizes, int32_t ndims, int32_t axis) {
  cquarnet_detail::shift(re, im, sizes, ndims, axis, 2, true);
}
template <class View>
void MR_fftshift_dim3(View re, View im, const int32_t* sizes, int32_t ndims, int32_t axis) {
  cquarnet_detail::shift(re, im, sizes, ndims, axis, 3, true);
}
template <class View>
void MR_ifftshift_dim1(View re, View im, const int32_t* sizes, int32_t ndims, int32_t axis) {
  cquarnet_detail::shift(re, im, sizes, ndims, axis, 1, false);
}
template <class View>
void MR_ifftshift_dim2(View re, View im, const int32_t* sizes, int32_t ndims, int32_t axis) {
  cquarnet_detail::shift(re, im, sizes, ndims, axis, 2, false);
}
template <class View>
void MR_ifftshift_dim3(View re, View im, const int32_t* sizes, int32_t ndims, int32_t axis) {
  cquarnet_detail::shift(re, im, sizes, ndims, axis, 3, false);
}

// Axis 1, 2 or 3 (1-based); any other axis number, or sizes with fewer than 2
// or fewer than axis entries, leaves the data unchanged.
template <class View>
void MR_fftshift(View re, View im, const int32_t* sizes, int32_t ndims, int32_t axis) {
  if (axis == 1) MR_fftshift_dim1(re, im, sizes, ndims, axis);
  if (axis == 2) MR_fftshift_dim2(re, im, sizes, ndims, axis);
  if (axis == 3) MR_fftshift_dim3(re, im, sizes, ndims, axis);
}
template <class View>
void MR_ifftshift(View re, View im, const int32_t* sizes, int32_t ndims, int32_t axis) {
  if (axis == 1) MR_ifftshift_dim1(re, im, sizes, ndims, axis);
  if (axis == 2) MR_ifftshift_dim2(re, im, sizes, ndims, axis);
  if (axis == 3) MR_ifftshift_dim3(re, im, sizes, ndims, axis);
}
