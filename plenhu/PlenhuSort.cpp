// The sorting run: destination lines in parallel, then the placement. Overwrite
// and average place line by line in parallel, each line from its profiles in
// profile order (the last one wins, sums keep their order); the cardiac mode
// places in profile order on the calling thread, since the order decides its
// slots.
#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numeric>
#include <vector>

#include "BasicMath.h"
#include "Interp1.h"
#include "PlenhuObjBasic.h"
#include "Strided.h"
#include "VectorManipulation.h"

namespace {

// Profiles of one line whose phases take part in its cardiac interpolation.
constexpr uint32_t kCardiacSlots = 4;

// Below these counts the loops run on the calling thread: starting a team and
// its barrier costs more than such work, and far more when other processes
// hold the cores.
constexpr int64_t kParallelProfiles = int64_t{1} << 12;
constexpr std::size_t kParallelSamples = std::size_t{1} << 16;

// out[to + s] := in[from + s] for s < n, both parts.
template <typename InView, typename OutView>
void copy_samples(InView in_re, InView in_im, OutView out_re, OutView out_im, std::size_t from, std::size_t to,
                  std::size_t n) {
  // Both parts of a run of interleaved samples form one contiguous block.
  if (one_interleaved(in_re, in_im)) {
    std::copy_n(in_re.p + 2 * from, 2 * n, out_re.p + 2 * to);
    return;
  }
  for (std::size_t s = 0; s < n; ++s) out_re[to + s] = in_re[from + s];
  if (in_im) {
    for (std::size_t s = 0; s < n; ++s) out_im[to + s] = in_im[from + s];
  }
}

// out[to + s] += in[from + s] for s < n, both parts.
template <typename InView, typename OutView>
void add_samples(InView in_re, InView in_im, OutView out_re, OutView out_im, std::size_t from, std::size_t to,
                 std::size_t n) {
  if (one_interleaved(in_re, in_im)) {
    const float* src = in_re.p + 2 * from;
    float* dst = out_re.p + 2 * to;
    for (std::size_t j = 0; j < 2 * n; ++j) dst[j] += src[j];
    return;
  }
  for (std::size_t s = 0; s < n; ++s) out_re[to + s] += in_re[from + s];
  if (in_im) {
    for (std::size_t s = 0; s < n; ++s) out_im[to + s] += in_im[from + s];
  }
}

// out[at + s] /= c for s < n, both parts.
template <typename OutView>
void divide_samples(OutView out_re, OutView out_im, std::size_t at, std::size_t n, float c) {
  for (std::size_t j = 0; j < n; ++j) out_re[at + j] /= c;
  if (out_im) {
    for (std::size_t j = 0; j < n; ++j) out_im[at + j] /= c;
  }
}

// The profiles of every line in profile order, by a counting sort of their
// lines: line L holds profile[first[L]] up to profile[first[L + 1] - 1].
struct LineProfiles {
  std::vector<std::size_t> first;
  std::vector<std::size_t> profile;
  LineProfiles(const std::vector<uint32_t>& dest, std::size_t nlines) : first(nlines + 1, 0), profile(dest.size()) {
    for (uint32_t L : dest) ++first[L];
    // first[L] is now the end of line L; filling backwards moves it to its start.
    std::partial_sum(first.begin(), first.end(), first.begin());
    for (std::size_t p = dest.size(); p-- > 0;) profile[--first[dest[p]]] = p;
  }
};

// Slots of every line for the cardiac mode: the input offset and the phase of
// each of its first four profiles, in arrival order.
struct CardiacSlots {
  std::vector<std::size_t> offset;
  std::vector<float> phase;
  explicit CardiacSlots(std::size_t nlines) : offset(kCardiacSlots * nlines), phase(kCardiacSlots * nlines) {}
};

// Scratch rows for one interpolation: row k holds the samples of the profile
// with the k-th smallest distinct phase.
struct CardiacScratch {
  std::vector<float> re;
  std::vector<float> im;
  CardiacScratch(std::size_t n, bool complex) : re(kCardiacSlots * n), im(complex ? kCardiacSlots * n : 0) {}
};

// Elements of the run's scratch, in bytes.
// dest: the output line of a profile.
constexpr double kDestBytes = sizeof(decltype(PlenhuObjBasic::dest)::value_type);
// LineProfiles: a line's first entry, and a profile in line order.
constexpr double kLineFirstBytes = sizeof(decltype(LineProfiles::first)::value_type);
constexpr double kLineProfileBytes = sizeof(decltype(LineProfiles::profile)::value_type);
// The cardiac mode: a line's profile count, and one slot's offset and phase.
using LineCount = uint32_t;
constexpr double kLineCountBytes = sizeof(LineCount);
constexpr double kSlotBytes =
    sizeof(decltype(CardiacSlots::offset)::value_type) + sizeof(decltype(CardiacSlots::phase)::value_type);
// CardiacScratch: a sample of one row, per part.
constexpr double kScratchSampleBytes = sizeof(decltype(CardiacScratch::re)::value_type);

// Replaces line L by the curve through its stored profiles at target: linear
// through two distinct phases, shape-preserving cubic through four, nothing
// otherwise. Phases that repeat take the row of their first profile; phases
// that are not finite (rr of 0) take no part.
template <typename InView, typename OutView>
void interpolate_line(const CardiacSlots& slots, uint32_t c, std::size_t L, float target, InView in_re, InView in_im,
                      OutView out_re, OutView out_im, int32_t n, CardiacScratch& scratch) {
  const float* phase = &slots.phase[kCardiacSlots * L];
  const std::size_t* offset = &slots.offset[kCardiacSlots * L];
  // The distinct finite phases, ascending (insertion into at most four slots).
  std::array<float, kCardiacSlots> x{};
  int32_t u = 0;
  for (uint32_t j = 0; j < c; ++j) {
    const float v = phase[j];
    if (!std::isfinite(v) || VectorManipulation::find(x.data(), v, u) >= 0) continue;
    int32_t k = u++;
    for (; k > 0 && x[k - 1] > v; --k) x[k] = x[k - 1];
    x[k] = v;
  }
  if (u != 2 && u != 4) return;

  const std::size_t ns = static_cast<std::size_t>(n);
  for (int32_t k = 0; k < u; ++k) {
    const int32_t j = VectorManipulation::find(phase, x[k], static_cast<int32_t>(c));
    assert(j >= 0);
    const std::size_t from = offset[j];
    for (std::size_t s = 0; s < ns; ++s) scratch.re[k * ns + s] = in_re[from + s];
    if (in_im) {
      for (std::size_t s = 0; s < ns; ++s) scratch.im[k * ns + s] = in_im[from + s];
    }
  }
  const interpolation_method_enum method = u == 2 ? interp1_linear : interp1_cubic;
  const float* y_im = in_im ? scratch.im.data() : nullptr;
  const OutView line_im = out_im ? out_im + static_cast<std::ptrdiff_t>(L * ns) : OutView{};
  Interp1::interp1(x.data(), static_cast<const float*>(scratch.re.data()), y_im, &target, u, n, 1,
                   out_re + static_cast<std::ptrdiff_t>(L * ns), line_im, method, 0, true);
}

}  // namespace

template <typename InView, typename OutView, typename T>
void PlenhuObjBasic::Plenhu(InView in_re, InView in_im, OutView out_re, OutView out_im, T& out_index) {
  assert(dims.size() == 12 && dims[0] >= 1);
  const std::size_t n = dims[0];
  const uint32_t total = BasicMath::prod<uint32_t, uint32_t>(dims);
  const std::size_t nlines = total / n;
  const bool cardiac = ProcIdenticalProfs == process_cardiac;
  const int64_t nprof = static_cast<int64_t>(DataInd.size());

  dest.assign(DataInd.size(), 0);
  std::array<uint32_t, 11> s;
  s[0] = 1;
  for (std::size_t i = 1; i < s.size(); ++i) s[i] = s[i - 1] * dims[i];

  // The ky and kz lists are runs of consecutive integers, so a position is an
  // offset from the first value; the other lists are short and searched.
  const auto run_position = [](const std::vector<int32_t>& list) {
    return [first = int64_t{list.front()}, n = int64_t(list.size())](int32_t v) {
      assert(v - first >= 0 && v - first < n);
      return static_cast<uint32_t>(v - first);
    };
  };
  const auto ky_position = run_position(lists.ky);
  const auto kz_position = run_position(lists.kz);
#pragma omp parallel for schedule(static) if (nprof >= kParallelProfiles)
  for (int64_t p = 0; p < nprof; ++p) {
    using VectorManipulation::find;
    const uint32_t li = DataInd[p];
    const auto at = [](int32_t position) {
      assert(position >= 0);
      return static_cast<uint32_t>(position);
    };
    dest[p] = ky_position(labels.ky[li]) * s[0] + kz_position(labels.kz[li]) * s[1] +
              at(find(lists.chan, labels.chan[li])) * s[2] + at(find(lists.dyn, labels.dyn[li])) * s[3] +
              at(find(lists.card, labels.card[li])) * s[4] + at(find(lists.echo, labels.echo[li])) * s[5] +
              at(find(lists.loca, labels.loca[li])) * s[6] + at(find(lists.mix, labels.mix[li])) * s[7] +
              at(find(lists.extr1, labels.extr1[li])) * s[8] + at(find(lists.extr2, labels.extr2[li])) * s[9] +
              at(find(lists.aver, labels.aver[li])) * s[10];
  }

  if (cardiac) {
    CardiacScratch scratch(n, static_cast<bool>(in_im));
    std::vector<LineCount> count(nlines, 0);
    CardiacSlots slots(nlines);
    const float inv = 1.0f / static_cast<float>(VectorManipulation::unique(labels.card).size());
    for (int64_t p = 0; p < nprof; ++p) {
      const std::size_t L = dest[p];
      assert(L < nlines);
      const uint32_t c = ++count[L];
      const uint32_t li = DataInd[p];
      const std::size_t off = static_cast<std::size_t>(p) * n;
      if (c <= kCardiacSlots) {
        slots.offset[kCardiacSlots * L + c - 1] = off;
        slots.phase[kCardiacSlots * L + c - 1] =
            static_cast<float>(labels.rtop[li]) / static_cast<float>(labels.rr[li]);
      }
      const bool marked = c > 1 && labels.rr[li] != 0;
      out_index[L] = li + 1;
      if (!marked) {
        copy_samples(in_re, in_im, out_re, out_im, off, L * n, n);
      } else if (c <= kCardiacSlots) {
        const float target = static_cast<float>(labels.card[li]) * inv + inv * 0.5f;
        interpolate_line(slots, c, L, target, in_re, in_im, out_re, out_im, static_cast<int32_t>(n), scratch);
      }
    }
    return;
  }

  // Every line is written by its own profiles only, so lines run in parallel.
  // Overwrite copies a line's last profile alone: each copy replaces the whole
  // line, so the earlier ones would never be seen.
  const LineProfiles by_line(dest, nlines);
  const bool average = ProcIdenticalProfs == process_average;
  // Worth a team when enough samples are read or written.
  const bool parallel = std::max<std::size_t>(static_cast<std::size_t>(nprof) * n, total) >= kParallelSamples;
  const int64_t lines = static_cast<int64_t>(nlines);
#pragma omp parallel for schedule(static) if (parallel)
  for (int64_t L = 0; L < lines; ++L) {
    const std::size_t begin = by_line.first[L];
    const std::size_t end = by_line.first[L + 1];
    if (begin == end) continue;
    const std::size_t at = static_cast<std::size_t>(L) * n;
    const std::size_t last = by_line.profile[end - 1];
    if (average) {
      for (std::size_t k = begin; k < end; ++k) {
        add_samples(in_re, in_im, out_re, out_im, by_line.profile[k] * n, at, n);
      }
      if (end - begin >= 2) divide_samples(out_re, out_im, at, n, static_cast<float>(end - begin));
    } else {
      copy_samples(in_re, in_im, out_re, out_im, last * n, at, n);
    }
    out_index[L] = DataInd[last] + 1;
  }
}

double PlenhuObjBasic::run_memory(double nlines, bool complex) const {
  const double profiles = static_cast<double>(DataInd.size());
  const double parts = complex ? 2.0 : 1.0;
  double bytes = kDestBytes * profiles;
  if (ProcIdenticalProfs == process_cardiac) {
    bytes += (kLineCountBytes + kCardiacSlots * kSlotBytes) * nlines;
    bytes += kScratchSampleBytes * parts * kCardiacSlots * nsamples;
  } else {
    bytes += kLineFirstBytes * (nlines + 1) + kLineProfileBytes * profiles;
  }
  return bytes;
}

template void PlenhuObjBasic::Plenhu(Strided<const float, 1>, Strided<const float, 1>, Strided<float, 1>,
                                     Strided<float, 1>, uint32_t*&);
template void PlenhuObjBasic::Plenhu(Strided<const float, 2>, Strided<const float, 2>, Strided<float, 2>,
                                     Strided<float, 2>, uint32_t*&);
