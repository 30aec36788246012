// Sorting of measured profiles into a 12-dimensional k-space array (samples,
// ky, kz, channel, dynamic, cardiac phase, echo, location, mix, extra
// attribute 1, extra attribute 2, average) by their labels.
#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include "LabelObjBasic.h"
#include "Parameter2ReadObj.h"

// What happens to profiles that land on the same output line.
enum process_enum : int32_t {
  process_overwrite = 0,  // the last profile stays
  process_average = 1,    // the mean of the line's profiles
  process_cardiac = 2,    // up to four profiles interpolated to the line's cardiac phase
};

// Why the output could not be shaped; the entry turns each into its message.
enum class GeometryFault {
  none,
  ky_range_empty,  // the fitted ky range has no lines
  kz_range_empty,
  ky_outside_range,  // a measured ky lies outside the fitted range
  kz_outside_range,
  too_large,      // 2^31 or more output elements
  out_of_memory,  // the memory the geometry sizes exceeds MemoryFigure::available
};

// What the memory a call's geometry sizes is judged against: the bytes the
// system can give, and whether the data (and so the output) is complex.
struct MemoryFigure {
  double available = std::numeric_limits<double>::infinity();
  bool complex = false;
};

class PlenhuObjBasic {
 public:
  std::vector<bool> NoZeroPad;  // entry 0 ky, entry 1 kz: that axis is not fitted to its range
  process_enum ProcIdenticalProfs;
  bool ImmediateAveraging;       // the aver label is ignored and repeated averages are averaged
  bool FixedKyRange;             // given ranges are not made symmetric (ky and kz)
  std::vector<int32_t> KyRange;  // empty, or first and last ky of the output
  std::vector<int32_t> KzRange;
  LabelObjBasic labels;
  std::vector<uint32_t> DataInd;  // 0-based label of each profile, in profile order
  std::vector<uint32_t> dims;     // 12 output dimensions; empty when there are no labels or on a fault
  std::vector<uint32_t> Samples;  // empty, or 3 entries: [1] ky and [2] kz matrix size
  Parameter2ReadObj lists;
  int32_t nsamples;
  std::vector<uint32_t> dest;  // output line of each profile, filled by Plenhu
  GeometryFault fault = GeometryFault::none;

  // KyRange and KzRange point to (first, last) or are null. Every label that
  // DataInd names must exist (DataInd entries below labels.count). The labels
  // are taken by value: a caller that no longer needs them moves them in. The
  // memory the fitted geometry sizes (call_memory) is judged against memory
  // before any of it is taken.
  PlenhuObjBasic(LabelObjBasic labels, const std::vector<uint32_t>& DataInd, const int32_t* KyRange,
                 const int32_t* KzRange, std::vector<uint32_t> Samples, int32_t nsamples, std::vector<bool> NoZeroPad,
                 process_enum ProcIdenticalProfs, bool ImmediateAveraging, bool FixedKyRange,
                 MemoryFigure memory = {});

  // Places every profile (nsamples samples at in[p * nsamples]) on its line of
  // the zero-filled output (prod(dims) samples per part) and writes, per line,
  // the 1-based label of the last profile placed there into out_index. Views
  // are real (stride 1) or interleaved complex (stride 2); in_im and out_im are
  // null views for real data. Needs dims (no fault).
  template <typename InView, typename OutView, typename T>
  void Plenhu(InView in_re, InView in_im, OutView out_re, OutView out_im, T& out_index);

 private:
  void local_init(const MemoryFigure& memory);
  // Bytes a call takes for memory that its geometry of nlines output lines and
  // span_values ky and kz list entries sizes: the span lists, the output, the
  // index (OutIndex or its scratch) and the sorting run's scratch.
  double call_memory(double nlines, double span_values, bool complex) const;
  // Bytes of the sorting run's scratch for nlines lines in the mode in use.
  double run_memory(double nlines, bool complex) const;
};
