// Centred crop and zero-pad of the first three axes of a stack of volumes.
#pragma once

#include <cassert>
#include <cstdint>
#include <cstring>
#include <vector>

#include "BasicMath.h"
#include "OstrelRange.h"
#include "Strided.h"

struct OstrelObj {
  int32_t XRes;      // new size of axis 1; -1 keeps the input's
  int32_t YRes;      // new size of axis 2; -1 keeps the input's
  int32_t ZRes;      // new size of axis 3; -1 keeps the input's
  int32_t collapse;  // -1 off; else the input dimension that becomes axis 2,
                     // every dimension before it folded into axis 1

  // Copies the centred part of the input (dims, column-major, axes 4 on count
  // volumes) into the zero-filled output of sizes XRes x YRes x ZRes x volumes.
  // The imaginary parts are copied when outIm is given; inIm must then be too.
  // Sizes below -1 count as 0. Volumes run in static blocks over the threads.
  template <typename T, std::ptrdiff_t S>
  void Perform(Strided<T, S> inRe, Strided<T, S> inIm, Strided<T, S> outRe, Strided<T, S> outIm,
               std::vector<uint32_t> dims) const;
};

namespace ostrel_detail {

inline uint32_t new_size(int32_t res, const std::vector<uint32_t>& dims, std::size_t axis) {
  if (res == -1) return axis < dims.size() ? dims[axis] : 1;
  return res < 0 ? 0 : static_cast<uint32_t>(res);
}

// One row of len elements of each part; interleaved pairs move as one block.
template <typename T, std::ptrdiff_t S>
void copy_row(Strided<T, S> inRe, Strided<T, S> inIm, Strided<T, S> outRe, Strided<T, S> outIm, int64_t src,
              int64_t dst, int64_t len) {
  const bool both = static_cast<bool>(outIm);
  if (S == 2 && both) {
    assert(one_interleaved(inRe, inIm) && one_interleaved(outRe, outIm));
    std::memcpy(outRe.p + 2 * dst, inRe.p + 2 * src, sizeof(T) * 2 * len);
  } else if (S == 1) {
    std::memcpy(outRe.p + dst, inRe.p + src, sizeof(T) * len);
    if (both) std::memcpy(outIm.p + dst, inIm.p + src, sizeof(T) * len);
  } else {
    for (int64_t k = 0; k < len; ++k) outRe[dst + k] = inRe[src + k];
  }
}

}  // namespace ostrel_detail

template <typename T, std::ptrdiff_t S>
void OstrelObj::Perform(Strided<T, S> inRe, Strided<T, S> inIm, Strided<T, S> outRe, Strided<T, S> outIm,
                        std::vector<uint32_t> dims) const {
  assert(!outIm || inIm);
  if (collapse != -1) {
    const std::size_t c = static_cast<std::size_t>(static_cast<int64_t>(collapse));
    if (c >= dims.size()) return;
    std::vector<uint32_t> folded{BasicMath::prod<uint32_t, uint32_t>(dims, 0, collapse - 1)};
    folded.insert(folded.end(), dims.begin() + c, dims.end());
    dims = folded;
  }
  using ostrel_detail::new_size;
  const uint32_t mx = new_size(XRes, dims, 0);
  const uint32_t my = new_size(YRes, dims, 1);
  const uint32_t mz = new_size(ZRes, dims, 2);
  const int64_t nvol = BasicMath::prod<uint32_t, int64_t>(dims, 3);
  const uint32_t nx = dims.size() > 0 ? dims[0] : 1;
  const uint32_t ny = dims.size() > 1 ? dims[1] : 1;
  const uint32_t nz = dims.size() > 2 ? dims[2] : 1;

  // A missing axis has one element, so a new size of 0 there copies nothing.
  const OstrelRange rx = ostrel_range(nx, mx);
  const OstrelRange ry = ostrel_range(ny, my);
  const OstrelRange rz = ostrel_range(nz, mz);

  if (nvol == 0 || rx.count == 0 || ry.count == 0 || rz.count == 0) return;

  const int64_t old_slice = int64_t{nx} * ny;
  const int64_t old_volume = old_slice * nz;
  const int64_t new_slice = int64_t{mx} * my;
  const int64_t new_volume = new_slice * mz;

#pragma omp parallel for schedule(static)
  for (int64_t v = 0; v < nvol; ++v) {
    for (int64_t k = 0; k < rz.count; ++k) {
      for (int64_t j = 0; j < ry.count; ++j) {
        const int64_t src = v * old_volume + (rz.src + k) * old_slice + (ry.src + j) * nx + rx.src;
        const int64_t dst = v * new_volume + (rz.dst + k) * new_slice + (ry.dst + j) * mx + rx.dst;
        ostrel_detail::copy_row(inRe, inIm, outRe, outIm, src, dst, rx.count);
      }
    }
  }
}
