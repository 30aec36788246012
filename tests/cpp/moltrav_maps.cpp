/*
 * Tests how a coil image is matched to its body-coil image, how the global mask cutoff depends on
 * the mode, and how the map computation behaves as a whole. The lookup runs on a table of
 * hand-worked indices. The map runs use reproducible random stacks, with the cutoff computed first
 * and then passed in, and compare the outputs of one and seven threads; a last case asks for
 * impossibly large images and expects a status.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "SensitivityMaps.h"

namespace {

struct LookupCase {
  std::vector<int64_t> dims;  // coil sizes from dimension 2 on
  int64_t body_coils;         // body-coil size along the coil dimension
  // Zero-based running number with the first entry of dims fastest: in {3, 4, 2}, image 17 is 2 +
  // 3 * 1 + 12 * 1, hence position (2, 1, 1).
  int64_t image;
  int64_t want;
};

class BodycoilLookup : public ::testing::TestWithParam<LookupCase> {};

// Expected indices worked out by hand: same position, coil position set to 0,
// in the body-coil array's own layout.
TEST_P(BodycoilLookup, SamePositionWithoutCoil) {
  const LookupCase& c = GetParam();
  EXPECT_EQ(get_cur_bodycoil_image(c.dims.data(), static_cast<int32_t>(c.dims.size()), c.image, c.body_coils), c.want);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BodycoilLookup,
    ::testing::Values(LookupCase{{10, 8}, 1, 0, 0}, LookupCase{{10, 8}, 1, 9, 9}, LookupCase{{10, 8}, 1, 10, 0},
                      LookupCase{{10, 8}, 1, 79, 9}, LookupCase{{10, 8}, 1, 43, 3},
                      LookupCase{{10, 8}, 5, 43, 3},    // 4-D: the body's coil count changes no stride used
                      LookupCase{{3, 4, 2}, 1, 17, 5},  // position (2, 1, 1) -> (2, 0, 1)
                      LookupCase{{3, 4, 2}, 1, 23, 5}, LookupCase{{3, 4, 2}, 1, 12, 3},
                      LookupCase{{3, 4, 2}, 3, 17, 11},       // (2, 1, 1) -> 2 + 3 * 3 * 1 with 3 body coils
                      LookupCase{{3, 4, 2}, 3, 14, 11},       // (2, 0, 1) -> the same body image
                      LookupCase{{3, 4, 2}, 3, 5, 2},         // (2, 1, 0) -> 2
                      LookupCase{{7}, 1, 6, 6},               // 3-D coil array: no coil dimension
                      LookupCase{{1, 4, 3}, 1, 5, 1},         // (0, 1, 1) -> echo 1
                      LookupCase{{1, 4, 3}, 2, 5, 2},         // (0, 1, 1) -> 0 + 1 * 2 * 1
                      LookupCase{{2, 3, 2, 5}, 1, 59, 19},    // (1, 2, 1, 4) -> 1 + 2 * 1 + 4 * 4
                      LookupCase{{2, 3, 2, 5}, 3, 59, 55}));  // (1, 2, 1, 4) -> 1 + 2 * 3 * 1 + 12 * 4

struct Stack {
  std::vector<uint32_t> dims;
  std::vector<float> coil, body, out;
};

Stack random_stack(std::vector<uint32_t> dims, unsigned seed) {
  std::mt19937 gen(seed);
  std::uniform_real_distribution<float> u(0.0f, 1.0f);
  Stack s{dims, {}, {}, {}};
  std::size_t n = 1, nb = 1;
  for (std::size_t i = 0; i < dims.size(); ++i) {
    n *= dims[i];
    // Index 3 is the coil dimension, which the body array lacks: {20, 17, 5, 3, 2} gives n = 10200
    // coil values but nb = 3400 body values.
    if (i != 3) nb *= dims[i];
  }
  for (std::size_t k = 0; k < 2 * n; ++k) s.coil.push_back(u(gen) - 0.5f);
  // About three in ten body values fall below 0.01 and the others lie between 1 and 2, so the
  // stack mixes near-empty and strong pixels. The coil holds two floats per complex value, the
  // body one.
  for (std::size_t k = 0; k < nb; ++k) s.body.push_back(u(gen) < 0.3f ? 0.01f * u(gen) : 1.0f + u(gen));
  // The fill value marks elements that were not written; the thread-count test counts how many are
  // left.
  s.out.assign(2 * n, -7.0f);
  return s;
}

TEST(SensitivityMaps, IndependentOfThreadCount) {
  Stack a = random_stack({20, 17, 5, 3, 2}, 11);
  // The copy is taken before any run, so both outputs start from the same fill. Both runs read the
  // input of a and share one cutoff, which leaves the thread count as the only difference.
  Stack b = a;
  const moltrav_pars pars = default_moltrav_pars();
  const auto coil = Parts<const float>::of(a.coil.data(), true);
  const auto body = Parts<const float>::of(a.body.data(), false);
  const float cutoff = global_mask_cutoff(coil, a.coil.size() / 2, body, a.body.size(), pars);
  ASSERT_EQ(compute_sensitivity_maps(coil, body, a.dims, 1, true, true, pars, cutoff, 1, a.out.data()),
            MapsFault::none);
  ASSERT_EQ(compute_sensitivity_maps(coil, body, b.dims, 1, true, true, pars, cutoff, 7, b.out.data()),
            MapsFault::none);
  // Compares bytes, so even a difference in rounding or in the sign of a zero between the two runs
  // fails.
  EXPECT_EQ(std::memcmp(a.out.data(), b.out.data(), a.out.size() * sizeof(float)), 0);
  EXPECT_EQ(std::count(a.out.begin(), a.out.end(), -7.0f), 0);  // every element written
}

TEST(SensitivityMaps, GlobalCutoffByMode) {
  // Body: all 2 (range 0 -> cutoff 1); coil magnitudes: 90 x 1 and 10 x 11 -> 3.
  std::vector<float> body(100, 2.0f), coil;
  // The pairs are 3-4-5 triangles: (0.6, 0.8) has magnitude 1 and (6.6, 8.8) has magnitude 11.
  for (int k = 0; k < 100; ++k) coil.insert(coil.end(), {k < 90 ? 0.6f : 6.6f, k < 90 ? 0.8f : 8.8f});
  const auto c = Parts<const float>::of(coil.data(), true);
  const auto b = Parts<const float>::of(body.data(), false);
  // Mode 1 yields the body's cutoff and mode 2 the coil's; 3, 0 and the unlisted 9 yield 0.
  for (auto [mode, want] :
       std::vector<std::pair<int32_t, float>>{{1, 1.0f}, {2, 3.0f}, {3, 0.0f}, {0, 0.0f}, {9, 0.0f}}) {
    moltrav_pars pars = default_moltrav_pars();
    pars[mask_mode] = mode;
    EXPECT_NEAR(global_mask_cutoff(c, 100, b, 100, pars), want, 1e-6f) << mode;
  }
}

TEST(SensitivityMaps, WorkingMemoryFailureIsAStatus) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer aborts on an impossible allocation instead of throwing";
#endif
  // The working images of a 2^25 x 2^25 image cannot be had; the input is never read.
  std::vector<float> dummy(2, 1.0f), out(2);
  // Two floats stand in for 2^50 pixels, in the output as well, so the call has to return its
  // fault before it touches either buffer.
  const auto s = Parts<const float>::of(dummy.data(), false);
  EXPECT_EQ(
      compute_sensitivity_maps(s, s, {1u << 25, 1u << 25}, 1, true, true, default_moltrav_pars(), 0.0f, 1, out.data()),
      MapsFault::out_of_memory);
}

}  // namespace
