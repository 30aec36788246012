// The memory that a call's geometry sizes, judged as one need against the
// figure the caller gives, before the ky and kz lists are filled.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <vector>

#include "LabelObjBasic.h"
#include "PlenhuObjBasic.h"

namespace {

// Two profiles of one sample each: (ky, kz) = (0, 0) and (ky_last, kz_last),
// every other label zero, sorted in the given mode; need is worked out by hand.
struct NeedCase {
  int32_t ky_last;
  int32_t kz_last;
  process_enum mode;
  bool complex;
  double need;
};

std::ostream& operator<<(std::ostream& os, const NeedCase& c) {
  return os << "ky 0.." << c.ky_last << " kz 0.." << c.kz_last << " mode " << c.mode << " complex " << c.complex;
}

PlenhuObjBasic build(const NeedCase& c, double available) {
  LabelObjBasic l(2);
  l.typ.assign(2, 1);
  l.ky = {0, c.ky_last};
  l.kz = {0, c.kz_last};
  return PlenhuObjBasic(l, {0, 1}, nullptr, nullptr, {}, 1, {false, false}, c.mode, false, false,
                        MemoryFigure{available, c.complex});
}

class PlenhuMemory : public ::testing::TestWithParam<NeedCase> {};

TEST_P(PlenhuMemory, NeedFitsExactlyAndOneByteLessIsRefusedBeforeTheLists) {
  const NeedCase& c = GetParam();
  const PlenhuObjBasic fits = build(c, c.need);
  EXPECT_EQ(fits.fault, GeometryFault::none);
  EXPECT_EQ(fits.lists.ky.size(), static_cast<std::size_t>(c.ky_last) + 1);

  const PlenhuObjBasic refused = build(c, c.need - 1);
  EXPECT_EQ(refused.fault, GeometryFault::out_of_memory);
  EXPECT_TRUE(refused.dims.empty());
  // The span list was never taken: ky still holds the two measured values.
  EXPECT_EQ(refused.lists.ky.size(), 2u);
}

// 1000 lines of one sample; 8 bytes of dest for the two profiles. Overwrite and
// average: output 4 (8 complex) + index 4 per line, 8 per ky list entry of
// 1000 and the kz entry, LineProfiles 8 per line and one more, 8 per profile.
// Cardiac: output and index as before, 4 for the count and 4 x (8 + 4) for
// the slots per line, and 4 rows of the sample, 4 bytes per part.
INSTANTIATE_TEST_SUITE_P(
    Geometries, PlenhuMemory,
    ::testing::Values(NeedCase{999, 0, process_overwrite, false, 4000 + 4000 + 4004 + 8 + 8008 + 16},
                      NeedCase{999, 0, process_average, false, 4000 + 4000 + 4004 + 8 + 8008 + 16},
                      NeedCase{999, 0, process_overwrite, true, 8000 + 4000 + 4004 + 8 + 8008 + 16},
                      NeedCase{999, 0, process_cardiac, false, 4000 + 4000 + 4004 + 8 + 4000 + 48000 + 16},
                      NeedCase{999, 0, process_cardiac, true, 8000 + 4000 + 4004 + 8 + 4000 + 48000 + 32},
                      // 100 ky by 10 kz lines: the lists hold 110 values, not one per line.
                      NeedCase{99, 9, process_overwrite, false, 4000 + 4000 + 440 + 8 + 8008 + 16}));

// A fitted range is judged, not the measured span: KyRange -64..63 with
// Samples 4096 fits to 4096 lines of 64 samples, a megabyte of output.
TEST(PlenhuMemory, TheFittedRangeIsJudged) {
  LabelObjBasic l(1);
  l.typ.assign(1, 1);
  const int32_t range[2] = {-64, 63};
  const auto build_with = [&](double available) {
    return PlenhuObjBasic(l, {0}, range, nullptr, {0, 4096, 1}, 64, {false, false}, process_overwrite, false,
                          false, MemoryFigure{available, false});
  };
  EXPECT_EQ(build_with(1e6).fault, GeometryFault::out_of_memory);
  const PlenhuObjBasic fits = build_with(2e6);
  EXPECT_EQ(fits.fault, GeometryFault::none);
  EXPECT_EQ(fits.dims[1], 4096u);
}

}  // namespace
