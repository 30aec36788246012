#include <gtest/gtest.h>

#include <cstdint>

#include "Memory.h"
#include "WorkingMemory.h"

namespace {

constexpr double kGiB = 1024.0 * 1024.0 * 1024.0;
constexpr int kTeam = 15;
// What one worker holds at least per pixel: four complex single images, two
// 32-bit masks and a magnitude image.
constexpr double kImageBytesPerPixel = 4 * 8 + 2 * 4 + 4;

struct Call {
  std::size_t rows, cols;
  int64_t images;
  bool smooth = true, extrapolate = true;
  moltrav_pars pars = default_moltrav_pars();

  double need(int workers) const {
    const double out = static_cast<double>(rows) * static_cast<double>(cols) * static_cast<double>(images);
    return maps_memory(rows, cols, images, out, smooth, extrapolate, pars, workers);
  }
  int team(double available) const {
    return mexutil::workers_within(available, kTeam, [&](int w) { return need(w); });
  }
};

}  // namespace

// 15 images of 3000 x 3000: the whole team on a machine of 24 GiB, fewer
// workers where only fewer fit, none where the output alone does not.
TEST(MapsMemory, LargeImagesCutTheTeamToWhatFits) {
  const Call big{3000, 3000, 15};
  EXPECT_EQ(big.team(24 * kGiB), kTeam);
  EXPECT_EQ(big.team(big.need(4)), 4);
  EXPECT_EQ(big.team(big.need(4) - 1.0), 3);
  EXPECT_EQ(big.team(big.need(1) - 1.0), 0);
  EXPECT_EQ(big.team(1 * kGiB), 0);  // the 1.08 GB output
  const double pixels = 3000.0 * 3000.0;
  EXPECT_GE(big.need(2) - big.need(1), kImageBytesPerPixel * pixels);
  EXPECT_LE(big.need(2) - big.need(1), 2 * kImageBytesPerPixel * pixels);
}

// A worker beyond the image count holds nothing, and a clinical stack keeps
// the whole team in a small share of a machine.
TEST(MapsMemory, WorkersCountedPerImage) {
  const Call two{256, 256, 2};
  EXPECT_EQ(two.need(kTeam), two.need(2));
  EXPECT_LT(two.need(1), two.need(2));
  const Call clinical{256, 256, 20 * 16};
  EXPECT_EQ(clinical.team(0.5 * kGiB), kTeam);  // a 168 MB output
}

// Half-widths that reach past the image cost no more than the whole image;
// no window without a run that uses it.
TEST(MapsMemory, WindowsBoundedByTheImageAndCountedWhenUsed) {
  const Call defaults{256, 128, 8};
  Call wide = defaults;
  wide.pars[fit_half_width] = 2147483647;
  wide.pars[extrap_half_width] = 2147483647;
  Call reach = wide;
  reach.pars[fit_half_width] = 255;
  reach.pars[extrap_half_width] = 255;
  EXPECT_EQ(wide.need(3), reach.need(3));
  EXPECT_GT(wide.need(3), defaults.need(3));

  Call none = wide;
  none.pars[fit_half_width] = -1;
  none.pars[extrap_half_width] = -1;
  EXPECT_LT(none.need(3), defaults.need(3));
  Call off = wide;
  off.smooth = false;
  off.extrapolate = false;
  EXPECT_LT(off.need(3), none.need(3));
}
