/*
 * Checks the parser of a meminfo text against fixed strings, the live memory figure against the
 * physical memory of the running machine, and the team search against a linear need. Sizes are
 * bytes held in doubles.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>

#include "Memory.h"

namespace {

constexpr double kKiB = 1024.0;

}  // namespace

TEST(MemAvailable, ReadsItsLineInKiB) {
  const std::string meminfo =
      "MemTotal:       24576000 kB\nMemFree:         1000000 kB\nMemAvailable:   20000000 kB\nBuffers: 5 kB\n";
  EXPECT_EQ(mexutil::mem_available(meminfo), 20000000.0 * kKiB);
  // A missing line and an empty text both give a negative result, which cannot be mistaken for
  // zero bytes available.
  EXPECT_LT(mexutil::mem_available("MemTotal: 24576000 kB\nMemFree: 1000000 kB\n"), 0.0);
  EXPECT_LT(mexutil::mem_available(""), 0.0);
}

TEST(AvailableMemory, IsSomeOfThePhysicalMemory) {
  const double physical = static_cast<double>(sysconf(_SC_PHYS_PAGES)) * static_cast<double>(sysconf(_SC_PAGESIZE));
  const double available = mexutil::available_memory();
  EXPECT_GT(available, 0.0);
  EXPECT_LE(available, physical);
}

// A need of 100 bytes shared and 10 per worker.
struct TeamCase {
  double available;
  int max_workers, want;
};

class WorkersWithin : public ::testing::TestWithParam<TeamCase> {};

TEST_P(WorkersWithin, LargestTeamThatFits) {
  const TeamCase t = GetParam();
  EXPECT_EQ(mexutil::workers_within(t.available, t.max_workers, [](int team) { return 100.0 + 10.0 * team; }),
            t.want);
}

// Fifteen workers need 100 + 15 * 10 = 250 bytes, so an exact fit counts and 249 leaves 14; one
// worker needs 110, so 109 gives 0.
INSTANTIATE_TEST_SUITE_P(Needs, WorkersWithin,
                         ::testing::Values(TeamCase{1e9, 15, 15}, TeamCase{250.0, 15, 15}, TeamCase{249.0, 15, 14},
                                           TeamCase{145.0, 15, 4}, TeamCase{110.0, 15, 1}, TeamCase{109.0, 15, 0},
                                           TeamCase{0.0, 15, 0}, TeamCase{1e9, 1, 1}));
