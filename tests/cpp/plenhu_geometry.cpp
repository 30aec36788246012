// Label columns, value lists and the output geometry: range fitting, the
// symmetric form, dimension order and the refusals of impossible geometry.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <numeric>
#include <ostream>
#include <vector>

#include "LabelObjBasic.h"
#include "Parameter2ReadObj.h"
#include "PlenhuObjBasic.h"

namespace {

// Labels 0..n-1 with ky from the list, every other column zero.
LabelObjBasic labels_with_ky(const std::vector<int32_t>& ky) {
  // The constructor sizes all columns to the label count; the two assignments keep that length, so
  // the columns stay parallel.
  LabelObjBasic l(static_cast<int32_t>(ky.size()));
  l.typ.assign(ky.size(), 1);
  l.ky = ky;
  return l;
}

std::vector<uint32_t> all_of(const LabelObjBasic& l) {
  std::vector<uint32_t> ind(l.typ.size());
  std::iota(ind.begin(), ind.end(), 0u);
  return ind;
}

// The range pointers are borrowed, so the arrays behind them must outlive the build call. Empty
// samples means none given; otherwise entry 1 is for ky and entry 2 for kz, while no_zero_pad has
// ky first and kz second.
struct Options {
  const int32_t* ky_range = nullptr;
  const int32_t* kz_range = nullptr;
  std::vector<uint32_t> samples;
  int32_t nsamples = 4;
  std::vector<bool> no_zero_pad{false, false};
  process_enum mode = process_overwrite;
  bool immediate_averaging = false;
  bool fixed = false;
};

PlenhuObjBasic build(const LabelObjBasic& l, const Options& o) {
  return PlenhuObjBasic(l, all_of(l), o.ky_range, o.kz_range, o.samples, o.nsamples, o.no_zero_pad, o.mode,
                        o.immediate_averaging, o.fixed);
}

}  // namespace

TEST(PlenhuLabels, InitResizesEveryColumnAndKeepsEntries) {
  LabelObjBasic l(2);
  l.ky = {5, -7};
  // Growing from 2 to 3 keeps the old entries and appends a zero.
  l.Init(3);
  EXPECT_EQ(l.count, 3);
  l.for_each_column([](const char* name, const auto& column) { EXPECT_EQ(column.size(), 3u) << name; });
  EXPECT_EQ(l.ky, (std::vector<int32_t>{5, -7, 0}));
  int columns = 0;
  l.for_each_column([&](const char*, const auto&) { ++columns; });
  // Pins the number of columns visited, since Init and Duplicate are checked through this same
  // visitor.
  EXPECT_EQ(columns, 33);
}

TEST(PlenhuLabels, DuplicateAppendsOnlyExistingLabels) {
  LabelObjBasic l(3);
  l.ky = {1, 2, 3};
  l.offset = {10, 20, 30};
  // 3 is one past the last label; it and the other two indices leave the columns as they were.
  for (int32_t i : {3, -1, 100}) {
    l.Duplicate(i);
    EXPECT_EQ(l.ky.size(), 3u) << i;
  }
  l.Duplicate(0);
  l.for_each_column([](const char* name, const auto& column) { EXPECT_EQ(column.size(), 4u) << name; });
  EXPECT_EQ(l.ky.back(), 1);
  EXPECT_EQ(l.offset.back(), 10u);
  // count still says 3 although the columns now hold 4 entries, so code that needs the real length
  // after Duplicate has to ask a column.
  EXPECT_EQ(l.count, 3);

  LabelObjBasic copy;
  copy = l;
  EXPECT_EQ(copy.offset, l.offset);
  EXPECT_EQ(copy.count, 3);
  l.Clear();
  EXPECT_TRUE(l.typ.empty() && l.kz_label.empty());
  // Clear empties the columns but leaves count alone.
  EXPECT_EQ(l.count, 3);
}

TEST(PlenhuLists, DistinctSelectedValuesAscending) {
  LabelObjBasic l(5);
  l.dyn = {7, 0, 2, 9, 2};
  l.rtop = {-4, 5, -4, 1, 1};
  Parameter2ReadObj lists;
  // Label 3 is not selected, so its 9 is missing from the list, and the repeated 2 appears once.
  // The signed column sorts -4 first.
  lists.Init(l, std::vector<uint32_t>{0, 1, 2, 4});
  EXPECT_EQ(lists.dyn, (std::vector<uint16_t>{0, 2, 7}));
  EXPECT_EQ(lists.rtop, (std::vector<int16_t>{-4, 1, 5}));
  // A second Init replaces the earlier lists and does not add to them.
  lists.Init(l, std::vector<uint32_t>{3});
  EXPECT_EQ(lists.dyn, (std::vector<uint16_t>{9}));
}

TEST(PlenhuGeometry, DimensionsFollowTheAcquisitionOrder) {
  LabelObjBasic l = labels_with_ky({0, 0, 0, 0, 0, 0});
  l.kz = {0, 1, 0, 1, 0, 1};
  l.chan = {0, 1, 2, 0, 1, 2};
  l.dyn = {0, 2, 7, 0, 2, 7};
  l.card = {1, 1, 1, 1, 1, 1};
  l.echo = {0, 1, 0, 1, 0, 1};
  l.loca = {3, 3, 3, 3, 3, 4};
  l.mix = {0, 0, 0, 0, 1, 1};
  l.extr1 = {0, 1, 2, 3, 4, 5};
  l.extr2 = {1, 1, 1, 1, 1, 1};
  l.aver = {0, 0, 1, 1, 2, 2};
  Options o;
  o.nsamples = 5;
  const PlenhuObjBasic s = build(l, o);
  // The order is samples, ky, kz, chan, dyn, card, echo, loca, mix, extr1, extr2, aver. Apart from
  // samples, ky and kz, a size is the number of distinct values: dyn 0, 2, 7 gives 3, not 8.
  EXPECT_EQ(s.dims, (std::vector<uint32_t>{5, 1, 2, 3, 3, 1, 2, 2, 2, 6, 1, 3}));
  EXPECT_EQ(s.fault, GeometryFault::none);
}

// One row: measured ky, KyRange (or none), Samples ky entry (0 = no Samples),
// FixedKyRange, NoZeroPad for ky -> expected first ky and number of ky lines.
struct KyCase {
  std::vector<int32_t> ky;
  bool has_range;
  int32_t range[2];
  uint32_t samples;
  bool fixed;
  bool no_zero_pad;
  int32_t first;
  uint32_t nky;
};

std::ostream& operator<<(std::ostream& os, const KyCase& c) {
  return os << "range [" << c.range[0] << ", " << c.range[1] << "] samples " << c.samples << " fixed " << c.fixed;
}

class PlenhuKyFit : public ::testing::TestWithParam<KyCase> {};

TEST_P(PlenhuKyFit, ListIsTheFittedRange) {
  const KyCase& c = GetParam();
  Options o;
  o.ky_range = c.has_range ? c.range : nullptr;
  // Samples must be left empty for the "none" case, because an entry of 0 would be a request for
  // zero lines and a fault.
  if (c.samples > 0) o.samples = {0, c.samples, 1};
  o.fixed = c.fixed;
  o.no_zero_pad = {c.no_zero_pad, false};
  const PlenhuObjBasic s = build(labels_with_ky(c.ky), o);
  // These checks stop the test before dims and the list are indexed; a fault leaves dims empty.
  ASSERT_EQ(s.fault, GeometryFault::none);
  ASSERT_EQ(s.dims.size(), 12u);
  EXPECT_EQ(s.dims[1], c.nky);
  ASSERT_EQ(s.lists.ky.size(), c.nky);
  for (uint32_t k = 0; k < c.nky; ++k) EXPECT_EQ(s.lists.ky[k], c.first + static_cast<int32_t>(k));
}

// When the length equals Samples, a lopsided range is widened around zero: -100..27 becomes
// -100..99 (200 lines) and 0..63 becomes -64..63. The fixed flag turns this off and keeps
// -100..27. A centred range has its extra line on the negative side for even counts: 128 gives
// -64..63, while 127 gives -63..63.
INSTANTIATE_TEST_SUITE_P(Ranges, PlenhuKyFit,
                         ::testing::Values(
                             // No range: the measured span with its gaps filled.
                             KyCase{{-3, 0, 5}, false, {0, 0}, 0, false, false, -3, 9},
                             KyCase{{-20, 40}, true, {-64, 63}, 128, false, false, -64, 128},
                             // Length 61 differs from 128: the centred range of 128 lines.
                             KyCase{{-20, 40}, true, {-20, 40}, 128, false, false, -64, 128},
                             KyCase{{0}, true, {0, 0}, 127, false, false, -63, 127},
                             KyCase{{0}, true, {0, 0}, 1, false, false, 0, 1},
                             // Without Samples the range is used as given.
                             KyCase{{-20, 40}, true, {-20, 40}, 0, false, false, -20, 61},
                             KyCase{{-100, 27}, true, {-100, 27}, 128, false, false, -100, 200},
                             KyCase{{-100, 27}, true, {-100, 27}, 128, true, false, -100, 128},
                             // Symmetric forms when the length matches.
                             KyCase{{0}, true, {-64, 63}, 128, false, false, -64, 128},
                             KyCase{{0}, true, {-100, 127}, 228, false, false, -128, 256},
                             KyCase{{0}, true, {-128, 50}, 179, false, false, -128, 256},
                             KyCase{{0}, true, {0, 63}, 64, false, false, -64, 128},
                             KyCase{{-4}, true, {-5, -3}, 3, false, false, -5, 10},
                             KyCase{{-4}, true, {-4, 4}, 9, false, false, -4, 9},
                             // NoZeroPad: the range is ignored.
                             KyCase{{-3, 5}, true, {-64, 63}, 128, false, true, -3, 9}));

TEST(PlenhuGeometry, KzIsFittedWithItsOwnSamplesEntryAndTheSharedFixedFlag) {
  LabelObjBasic l = labels_with_ky({0, 1});
  l.kz = {-10, 30};
  // The range has 41 lines, matching the kz entry of Samples, so it is widened to -31..30, which
  // is 62 lines. The fixed flag later brings it back to 41.
  const int32_t kz_range[2] = {-10, 30};
  const int32_t ky_range[2] = {-64, 63};
  Options o;
  o.kz_range = kz_range;
  o.ky_range = ky_range;
  o.samples = {0, 128, 41};
  o.no_zero_pad = {true, false};
  PlenhuObjBasic s = build(l, o);
  EXPECT_EQ(s.dims[1], 2u);  // ky not fitted
  EXPECT_EQ(s.dims[2], 62u);
  EXPECT_EQ(s.lists.kz.front(), -31);
  // The fitted range is stored back in the object, so later readers see -31..30 and not the
  // -10..30 passed in.
  EXPECT_EQ(s.KzRange, (std::vector<int32_t>{-31, 30}));
  o.fixed = true;
  s = build(l, o);
  EXPECT_EQ(s.dims[2], 41u);

  LabelObjBasic flat = labels_with_ky({0, 1});
  const int32_t zero[2] = {0, 0};
  o = Options{};
  o.kz_range = zero;
  o.samples = {0, 2, 1};
  // A single kz line at 0 stays one line and is not widened to two.
  EXPECT_EQ(build(flat, o).dims[2], 1u);
}

TEST(PlenhuGeometry, ImmediateAveragingMergesAveragesAndAverages) {
  LabelObjBasic l = labels_with_ky({0, 0, 0});
  l.aver = {0, 1, 2};
  Options o;
  o.immediate_averaging = true;
  PlenhuObjBasic s = build(l, o);
  EXPECT_EQ(s.lists.aver, (std::vector<uint16_t>{0}));
  EXPECT_EQ(s.dims[11], 1u);
  // Merging the averages also changes the mode from overwrite to average. The cardiac mode set
  // next is kept as given.
  EXPECT_EQ(s.ProcIdenticalProfs, process_average);
  o.mode = process_cardiac;
  EXPECT_EQ(build(l, o).ProcIdenticalProfs, process_cardiac);
  o.immediate_averaging = false;
  o.mode = process_overwrite;
  s = build(l, o);
  EXPECT_EQ(s.dims[11], 3u);
  EXPECT_EQ(s.ProcIdenticalProfs, process_overwrite);
}

TEST(PlenhuGeometry, ImpossibleGeometryIsAFaultWithoutDims) {
  struct Case {
    std::vector<int32_t> ky;
    int32_t range[2];
    uint32_t samples;
    int32_t nsamples;
    GeometryFault fault;
  };
  constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  // The too_large rows fail in different ways: 2^30 on both sides gives 2^31 + 1 lines, the full
  // int32_t span gives 2^32, and a huge Samples entry fails although the given range has 10 lines.
  // The last row shows that 2^20 lines are still accepted.
  const Case cases[] = {
      {{0}, {5, 2}, 0, 4, GeometryFault::ky_range_empty},
      {{0}, {-4, 3}, 0, 4, GeometryFault::none},
      {{70}, {-64, 63}, 128, 4, GeometryFault::ky_outside_range},
      {{-65}, {-64, 63}, 128, 4, GeometryFault::ky_outside_range},
      {{63, -64}, {-64, 63}, 128, 4, GeometryFault::none},
      {{0}, {-(1 << 30), 1 << 30}, 0, 4, GeometryFault::too_large},
      {{0}, {kMin, kMax}, 0, 1, GeometryFault::too_large},
      {{0}, {kMin, 0}, 2147483647, 4, GeometryFault::too_large},
      {{0}, {0, 9}, 4294967295u, 1, GeometryFault::too_large},
      {{0}, {0, 9}, 1u << 20, 1, GeometryFault::none},
  };
  for (const Case& c : cases) {
    Options o;
    o.ky_range = c.range;
    if (c.samples > 0) o.samples = {0, c.samples, 1};
    o.nsamples = c.nsamples;
    const PlenhuObjBasic s = build(labels_with_ky(c.ky), o);
    EXPECT_EQ(s.fault, c.fault) << c.range[0] << " " << c.range[1];
    EXPECT_EQ(s.dims.empty(), c.fault != GeometryFault::none);
  }
  Options o;
  // The range has length 1, which differs from 0, so the centred range for zero lines is used, and
  // that range is empty.
  o.samples = {0, 0, 1};
  const int32_t range[2] = {0, 0};
  o.ky_range = range;
  EXPECT_EQ(build(labels_with_ky({0}), o).fault, GeometryFault::ky_range_empty);
  // Resetting drops the ky range; its fault would otherwise be present alongside the kz one being
  // tested.
  o = Options{};
  o.kz_range = range;
  o.samples = {0, 1, 0};
  EXPECT_EQ(build(labels_with_ky({0}), o).fault, GeometryFault::kz_range_empty);
  // A measured span of 2^32 lines.
  EXPECT_EQ(build(labels_with_ky({kMin, kMax}), Options{}).fault, GeometryFault::too_large);
}

TEST(PlenhuGeometry, NoLabelsGiveNoDims) {
  // Empty dims do not by themselves mean a fault: without labels there is nothing to size, and
  // fault stays none.
  const PlenhuObjBasic s = build(LabelObjBasic(), Options{});
  EXPECT_TRUE(s.dims.empty());
  EXPECT_EQ(s.fault, GeometryFault::none);
}
