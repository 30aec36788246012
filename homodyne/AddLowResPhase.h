// Removes the phase of a low-resolution image from an image, in place:
// data <- real(data * conj(low) / |low|), imaginary part 0. A low-resolution
// image of other sizes is first resampled onto the data's grid, volume by
// volume, by corner-aligned trilinear interpolation.
#pragma once

#include <algorithm>
#include <cassert>
#include <complex>
#include <cstdint>
#include <type_traits>
#include <vector>

#include <omp.h>

#include "Interp3.h"
#include "RemovePhase.h"
#include "Strided.h"
#include "VectorManipulation.h"

namespace homodyne_detail {

// Number of entries of a dimension vector; entries from kVolumeDim on count volumes.
constexpr std::size_t kDims = 13;
constexpr std::size_t kVolumeDim = 3;

inline int64_t volume_elements(const std::vector<uint32_t>& d) { return static_cast<int64_t>(d[0]) * d[1] * d[2]; }

inline int64_t volume_count(const std::vector<uint32_t>& d) {
  int64_t v = 1;
  for (std::size_t i = kVolumeDim; i < d.size(); ++i) v *= d[i];
  return v;
}

// Value types of the low-resolution image: real parts alone, or interleaved
// (re, im) pairs resampled as std::complex<float>, which the interpolation
// treats as its two parts interpolated separately.
template <class LowView>
struct LowTraits;
template <>
struct LowTraits<Strided<float, 1>> {
  using Value = float;
  static const Value* values(Strided<float, 1> re, int64_t offset) { return re.p + offset; }
  static Strided<float, 1> re_view(Value* buf) { return Strided<float, 1>{buf}; }
  static Strided<float, 1> im_view(Value*) { return Strided<float, 1>{}; }
};
template <>
struct LowTraits<Strided<float, 2>> {
  using Value = std::complex<float>;
  static const Value* values(Strided<float, 2> re, int64_t offset) {
    return reinterpret_cast<const Value*>(re.p) + offset;
  }
  static Strided<float, 2> re_view(Value* buf) { return real_part(reinterpret_cast<float*>(buf)); }
  static Strided<float, 2> im_view(Value* buf) { return imag_part(reinterpret_cast<float*>(buf)); }
};

}  // namespace homodyne_detail

// Core of mode "multiply". ddims and ldims are 13-entry dimension vectors of
// the data and the low-resolution image (entries 0..2 the volume, 3..12
// volumes); the low-resolution image holds at least as many volumes as the
// data, and each of its volumes has fewer than 2^31 elements. lim is absent
// (null) for a real image, im for real data. Volumes run in parallel.
template <class DataView, class LowView>
void AddLowResPhase(DataView re, DataView im, std::vector<uint32_t> ddims, LowView lre, LowView lim,
                    std::vector<uint32_t> ldims) {
  using namespace homodyne_detail;
  using Traits = LowTraits<LowView>;
  using Value = typename Traits::Value;
  assert(ddims.size() == kDims && ldims.size() == kDims);
  assert(volume_count(ldims) >= volume_count(ddims));
  assert((static_cast<bool>(lim) == std::is_same_v<Value, std::complex<float>>));

  const int64_t nvox = volume_elements(ddims);
  const int64_t lvox = volume_elements(ldims);
  const int64_t volumes = volume_count(ddims);
  if (nvox == 0 || volumes == 0) return;
  const bool equal = ddims == ldims;

  std::vector<float> g0, g1, g2;
  const std::vector<uint32_t> lsize = {ldims[0], ldims[1], ldims[2]};
  const std::vector<uint32_t> dsize = {ddims[0], ddims[1], ddims[2]};
  const int64_t team = std::max<int64_t>(1, std::min<int64_t>(omp_get_max_threads(), volumes));
  std::vector<Value> buffers;
  if (!equal) {
    // Corner-aligned 0-based positions of the data's samples in the low-resolution grid.
    const auto positions = [&](int a) {
      return VectorManipulation::linspace<float>(0.0f, static_cast<float>(ldims[a] - 1),
                                                 static_cast<int32_t>(ddims[a]));
    };
    const std::vector<float> l0 = positions(0), l1 = positions(1), l2 = positions(2);
    VectorManipulation::ndgrid(l0, l1, l2, g0, g1, g2);
    buffers.resize(static_cast<std::size_t>(team * nvox));
  }

#pragma omp parallel for schedule(static) num_threads(team)
  for (int64_t v = 0; v < volumes; ++v) {
    DataView dre = re + v * nvox;
    DataView dim = im ? im + v * nvox : DataView{};
    if (equal) {
      correct_volume(dre, dim, lre + v * lvox, lim ? lim + v * lvox : LowView{}, nvox);
    } else {
      Value* buf = buffers.data() + omp_get_thread_num() * nvox;
      // Columns are the second axis, rows the first: xi = G1, yi = G0.
      Interp3::interp3<float, Value>(nullptr, nullptr, nullptr, Traits::values(lre, v * lvox), lsize, g1.data(),
                                     g0.data(), g2.data(), dsize, Interp3::interp3_linear, buf);
      correct_volume(dre, dim, Traits::re_view(buf), Traits::im_view(buf), nvox);
    }
  }
}
