#include "PlenhuObjBasic.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <utility>

#include "BasicMath.h"
#include "Memory.h"
#include "VectorManipulation.h"

namespace {

// An output sample: single, two of them for a complex sample.
constexpr double kSampleBytes = sizeof(float);
// An output line's entry of OutIndex, or of its scratch when OutIndex is not asked for.
constexpr double kIndexBytes = sizeof(uint32_t);
// A value of the ky or kz list, which holds every line of its span.
constexpr double kSpanValueBytes = sizeof(decltype(Parameter2ReadObj::ky)::value_type);

// An inclusive range of integer k-space coordinates, wide enough for the
// symmetric forms of any 32-bit range.
struct Span {
  int64_t first;
  int64_t last;
  int64_t length() const { return last - first + 1; }
};

// The given range fitted to the matrix size Samples[entry]: replaced by the
// centred range of that size when the lengths differ, else made symmetric
// about -1/2 unless fixed. Without Samples the range stays as given.
Span fit_range(Span range, const std::vector<uint32_t>& Samples, std::size_t entry, bool fixed) {
  if (Samples.empty()) return range;
  // A whole number, so N is the entry itself (64 bits: a size beyond 2^31 must
  // not saturate into a valid-looking one).
  const int64_t N = BasicMath::round<double, int64_t>(static_cast<double>(Samples[entry]));
  if (range.length() != N) {
    return {static_cast<int64_t>(std::ceil(-N / 2.0)), static_cast<int64_t>(std::ceil(N / 2.0)) - 1};
  }
  if (fixed) return range;
  const int64_t a = std::abs(range.first);
  const int64_t b = std::abs(range.last);
  if (a - b == 0 || a - b == 1) return range;
  if (b >= a) return {-b - 1, b};
  return {-a, a - 1};
}

// All integers of a span whose length fits int32 and whose values fit int32.
std::vector<int32_t> span_list(Span s) {
  assert(s.first >= std::numeric_limits<int32_t>::min() && s.last <= std::numeric_limits<int32_t>::max());
  return VectorManipulation::linspace(static_cast<int32_t>(s.first), static_cast<int32_t>(s.last),
                                      static_cast<int32_t>(s.length()));
}

}  // namespace

PlenhuObjBasic::PlenhuObjBasic(LabelObjBasic labels_in, const std::vector<uint32_t>& DataInd_in,
                               const int32_t* KyRange_in, const int32_t* KzRange_in, std::vector<uint32_t> Samples_in,
                               int32_t nsamples_in, std::vector<bool> NoZeroPad_in, process_enum ProcIdenticalProfs_in,
                               bool ImmediateAveraging_in, bool FixedKyRange_in, MemoryFigure memory)
    : NoZeroPad(std::move(NoZeroPad_in)),
      ProcIdenticalProfs(ProcIdenticalProfs_in),
      ImmediateAveraging(ImmediateAveraging_in),
      FixedKyRange(FixedKyRange_in),
      labels(std::move(labels_in)),
      DataInd(DataInd_in),
      Samples(std::move(Samples_in)),
      nsamples(nsamples_in) {
  assert(NoZeroPad.size() == 2);
  assert(Samples.empty() || Samples.size() == 3);
  // Repeated averages then share one position, and so one line.
  if (ImmediateAveraging) std::fill(labels.aver.begin(), labels.aver.end(), uint16_t(0));
  if (KyRange_in) KyRange = {KyRange_in[0], KyRange_in[1]};
  if (KzRange_in) KzRange = {KzRange_in[0], KzRange_in[1]};
  if (ImmediateAveraging && ProcIdenticalProfs == process_overwrite) ProcIdenticalProfs = process_average;
  local_init(memory);
}

double PlenhuObjBasic::call_memory(double nlines, double span_values, bool complex) const {
  const double output = kSampleBytes * (complex ? 2.0 : 1.0) * nsamples * nlines;
  return output + kIndexBytes * nlines + kSpanValueBytes * span_values + run_memory(nlines, complex);
}

void PlenhuObjBasic::local_init(const MemoryFigure& memory) {
  if (labels.typ.empty() || DataInd.empty()) return;
  lists.Init(labels, DataInd);

  const Span measured_ky{lists.ky.front(), lists.ky.back()};
  const Span measured_kz{lists.kz.front(), lists.kz.back()};
  const bool fit_ky = !KyRange.empty() && !NoZeroPad[0];
  const bool fit_kz = !KzRange.empty() && !NoZeroPad[1];
  const Span ky = fit_ky ? fit_range({KyRange[0], KyRange[1]}, Samples, 1, FixedKyRange) : measured_ky;
  const Span kz = fit_kz ? fit_range({KzRange[0], KzRange[1]}, Samples, 2, FixedKyRange) : measured_kz;

  // Every size is checked before anything is allocated for it, and the memory
  // the sizes set is judged as one need, since each piece alone may fit.
  if (ky.length() < 1) {
    fault = GeometryFault::ky_range_empty;
  } else if (kz.length() < 1) {
    fault = GeometryFault::kz_range_empty;
  } else if (measured_ky.first < ky.first || measured_ky.last > ky.last) {
    fault = GeometryFault::ky_outside_range;
  } else if (measured_kz.first < kz.first || measured_kz.last > kz.last) {
    fault = GeometryFault::kz_outside_range;
  } else {
    // Bounds the output and the per-line working memory that grows with it;
    // element and line indices then fit the 32-bit arithmetic of the run.
    constexpr uint64_t kMaxElements = std::numeric_limits<int32_t>::max();
    const uint64_t factors[] = {static_cast<uint64_t>(ky.length()),
                                static_cast<uint64_t>(kz.length()),
                                lists.chan.size(),
                                lists.dyn.size(),
                                lists.card.size(),
                                lists.echo.size(),
                                lists.loca.size(),
                                lists.mix.size(),
                                lists.extr1.size(),
                                lists.extr2.size(),
                                lists.aver.size()};
    uint64_t lines = 1;
    bool fits = true;
    for (uint64_t f : factors) {
      fits = fits && f <= kMaxElements && static_cast<uint64_t>(nsamples) * lines * f <= kMaxElements;
      if (fits) lines *= f;
    }
    const double span_values = static_cast<double>(ky.length() + kz.length());
    if (!fits) {
      fault = GeometryFault::too_large;
    } else if (!mexutil::fits_in_memory(call_memory(static_cast<double>(lines), span_values, memory.complex),
                                        memory.available)) {
      fault = GeometryFault::out_of_memory;
    }
  }
  if (fault != GeometryFault::none) return;

  // Every measured value lies inside a fitted range (checked above), so the
  // union of the range with the measured values is the range itself.
  lists.ky = fit_ky ? span_list(ky) : span_list(measured_ky);
  lists.kz = fit_kz ? span_list(kz) : span_list(measured_kz);
  if (fit_ky) KyRange = {lists.ky.front(), lists.ky.back()};
  if (fit_kz) KzRange = {lists.kz.front(), lists.kz.back()};
  const auto len = [](const auto& list) { return static_cast<uint32_t>(list.size()); };
  dims = {static_cast<uint32_t>(nsamples),
          static_cast<uint32_t>(ky.length()),
          static_cast<uint32_t>(kz.length()),
          len(lists.chan),
          len(lists.dyn),
          len(lists.card),
          len(lists.echo),
          len(lists.loca),
          len(lists.mix),
          len(lists.extr1),
          len(lists.extr2),
          len(lists.aver)};
}
