#include <gtest/gtest.h>

#include <cmath>

#include "Memory.h"
#include "WorkingMemory.h"

namespace {

constexpr double kGiB = 1024.0 * 1024.0 * 1024.0;
constexpr int kTeam = 15;

struct Call {
  kavrin::Dims13 coil, sens;
  double out_y, out_z;
};

// The team that the judgement of a call allows with `available` bytes free.
int team(const Call& k, double available, int max_workers = kTeam) {
  const kavrin::FoldGeometry g =
      kavrin::fold_geometry(kavrin::reduction(static_cast<int64_t>(k.out_y), k.coil[1]),
                            kavrin::reduction(static_cast<int64_t>(k.out_z), k.coil[2]), k.sens[1], k.sens[2]);
  const double out = k.coil[0] * k.out_y * k.out_z;
  return mexutil::workers_within(available, max_workers,
                                 [&](int w) { return kavrin::recon_memory(g, k.sens, out, w); });
}

kavrin::Dims13 dims(uint32_t x, uint32_t y, uint32_t z, uint32_t coils) {
  return {x, y, z, coils, 1, 1, 1, 1, 1, 1, 1, 1, 1};
}

}  // namespace

// 8 x 4 x 2 coil images of 2 coils unfolded to 8 x 65535 x 4, a slip for 64:
// 32768 alias candidates per pixel, whose solve takes far more than a
// machine of 24 GiB has even on one worker; the same on 131070 rows.
TEST(ReconMemory, OutputSizeSlipIsRefused) {
  for (double out_y : {65535.0, 131070.0}) {
    const Call slip{dims(8, 4, 2, 2), dims(8, 8, 4, 2), out_y, 4};
    EXPECT_EQ(team(slip, 24 * kGiB), 0) << out_y;
    EXPECT_EQ(team(slip, 24 * kGiB, 1), 0) << out_y;
  }
  const Call meant{dims(8, 4, 2, 2), dims(8, 8, 4, 2), 64, 4};
  EXPECT_EQ(team(meant, 0.01 * kGiB), kTeam);
}

// A clinical fold, R = 2 along y of 256 x 128 coil images of 32 coils on
// 64 x 64 maps, runs on the whole team in a small share of a machine.
TEST(ReconMemory, ClinicalFoldKeepsTheTeam) {
  const Call sense{dims(256, 128, 1, 32), dims(64, 64, 1, 32), 256, 1};
  EXPECT_EQ(team(sense, 0.1 * kGiB), kTeam);
}

// Each worker of a solve with m candidates holds m x m complex double
// matrices: a team that does not fit is cut to the workers that do, and the
// need of each further worker grows with the square of the alias count.
TEST(ReconMemory, TeamCutToWhatFits) {
  const Call wide{dims(8, 4, 1, 2), dims(8, 8, 1, 2), 4096, 1};  // 1024 aliases
  const double per_matrix = 1024.0 * 1024.0 * 16.0;
  const int cut = team(wide, 40 * per_matrix);
  EXPECT_GT(cut, 1);
  EXPECT_LT(cut, kTeam);
  const kavrin::FoldGeometry g = kavrin::fold_geometry(1024.0f, 1.0f, 8, 1);
  const double one = kavrin::recon_memory(g, wide.sens, 8 * 4096, 1);
  const double two = kavrin::recon_memory(g, wide.sens, 8 * 4096, 2);
  EXPECT_GE(two - one, 4 * per_matrix);
  EXPECT_GT(two - one, 0.0);
  EXPECT_TRUE(std::isfinite(one));
}
