// Entry points: single- and multi-volume paths, output layout, grids and the
// axis map, method dispatch and its failure, the one-point form.
#include <gtest/gtest.h>

#include <complex>
#include <cstdint>
#include <cstring>
#include <numeric>
#include <random>
#include <vector>

#include "Interp3.h"

namespace {

using Interp3::InterpolationMethod;
using U32 = std::vector<uint32_t>;
using Cf = std::complex<float>;

const InterpolationMethod kMethods[] = {Interp3::interp3_nearest, Interp3::interp3_linear, Interp3::interp3_bicubic};
constexpr float kUnwritten = -12345.0f;

// 4 x 5 x 6 volumes whose voxel k of volume v holds k + 1000 v.
std::vector<float> indexed_volumes(int32_t nvol) {
  std::vector<float> V(120 * nvol);
  std::iota(V.begin(), V.end(), 0.0f);
  for (int32_t v = 0; v < nvol; ++v)
    for (int32_t k = 0; k < 120; ++k) V[k + 120 * v] = k + 1000.0f * v;
  return V;
}

struct Points {
  std::vector<float> xi, yi, zi;
};

Points random_points(std::size_t n, uint32_t seed) {
  std::mt19937 gen(seed);
  std::uniform_real_distribution<float> dist(-1.5f, 6.5f);
  Points p;
  for (std::size_t i = 0; i < n; ++i) {
    p.xi.push_back(dist(gen));
    p.yi.push_back(dist(gen));
    p.zi.push_back(dist(gen));
  }
  return p;
}

std::vector<float> call(const std::vector<float>& V, const U32& vsize, const Points& p, const U32& xisize,
                        InterpolationMethod m, std::size_t out_size) {
  std::vector<float> out(out_size, kUnwritten);
  Interp3::interp3<float, float>(nullptr, nullptr, nullptr, V.data(), vsize, p.xi.data(), p.yi.data(), p.zi.data(),
                                 xisize, m, out.data());
  return out;
}

// One volume of a 4 x 5 x 6 set at the points, through the single-volume path.
std::vector<float> one_volume(const std::vector<float>& V, int32_t v, const Points& p, InterpolationMethod m) {
  const std::vector<float> vol(V.begin() + 120 * v, V.begin() + 120 * (v + 1));
  return call(vol, {4, 5, 6}, p, {static_cast<uint32_t>(p.xi.size())}, m, p.xi.size());
}

TEST(Interp3Entry, WholeIndexPointAddressesItsVoxel) {
  const std::vector<float> V = indexed_volumes(1);
  const Points p{{2}, {1}, {3}};
  for (InterpolationMethod m : kMethods) EXPECT_EQ(call(V, {4, 5, 6}, p, {1}, m, 1)[0], 69.0f) << "method " << m;
}

// Grids laid out like V (as from meshgrid), each axis given by its first
// coordinate and step: columns at 10, 20, ..., 50, rows at 0, 0.5, 1, 1.5,
// slices at 1..6, then shifted, descending and differently spaced axes.
TEST(Interp3Entry, GridsMapWorldCoordinatesOntoIndices) {
  const std::vector<float> V = indexed_volumes(1);
  struct Axis {
    float first, step;
  };
  const struct {
    Axis col, row, slice;
    float xw, yw, zw;  // world query
    float xq, yq, zq;  // the same point as 0-based indices
  } cases[] = {
      {{10, 10}, {0, 0.5f}, {1, 1}, 30, 1, 2, 2, 2, 1},
      {{10, 10}, {0, 0.5f}, {1, 1}, 15, 0.25f, 1.5f, 0.5f, 0.5f, 0.5f},
      {{50, -10}, {2, 0.5f}, {1, 1}, 30, 3, 2, 2, 2, 1},
      {{50, -10}, {3, -1}, {-4, 2}, 20, 1.5f, 4, 3, 1.5f, 4},
      {{-2, 0.25f}, {0, 4}, {10, -2}, -1.875f, 6, 3, 0.5f, 1.5f, 3.5f},
      {{-2, 0.25f}, {0, 4}, {10, -2}, -4, 20, 13, -8, 5, -1.5f},
  };
  for (const auto& c : cases) {
    std::vector<float> x(120), y(120), z(120);
    for (int32_t s = 0; s < 6; ++s)
      for (int32_t col = 0; col < 5; ++col)
        for (int32_t r = 0; r < 4; ++r) {
          const int32_t k = r + 4 * (col + 5 * s);
          x[k] = c.col.first + c.col.step * col;
          y[k] = c.row.first + c.row.step * r;
          z[k] = c.slice.first + c.slice.step * s;
        }
    for (InterpolationMethod m : kMethods) {
      float with_grids = kUnwritten;
      Interp3::interp3<float, float>(x.data(), y.data(), z.data(), V.data(), {4, 5, 6}, &c.xw, &c.yw, &c.zw, {1}, m,
                                     &with_grids);
      const float by_index = call(V, {4, 5, 6}, Points{{c.xq}, {c.yq}, {c.zq}}, {1}, m, 1)[0];
      EXPECT_FLOAT_EQ(with_grids, by_index) << "method " << m << ", query " << c.xw << " " << c.yw << " " << c.zw;
    }
  }
}

// The path follows vsize; the volume count follows xisize from entry 3 on.
TEST(Interp3Entry, PathsAndOutputLayout) {
  const std::vector<float> V = indexed_volumes(3);
  const Points p = random_points(10, 1);
  for (InterpolationMethod m : kMethods) {
    const std::vector<float> v0 = one_volume(V, 0, p, m);

    // Three-entry vsize: one volume, the volume count of xisize ignored.
    std::vector<float> got = call(V, {4, 5, 6}, p, {10, 1, 1, 3}, m, 30);
    EXPECT_EQ(std::vector<float>(got.begin(), got.begin() + 10), v0);
    EXPECT_EQ(std::vector<float>(got.begin() + 10, got.end()), std::vector<float>(20, kUnwritten));

    // Four-entry vsize, xisize without volumes: the first volume only.
    got = call(V, {4, 5, 6, 3}, p, {10}, m, 12);
    EXPECT_EQ(std::vector<float>(got.begin(), got.begin() + 10), v0);
    EXPECT_EQ(got[10], kUnwritten);

    // Three volumes: point p of volume v at out[10 v + p].
    got = call(V, {4, 5, 6, 3}, p, {10, 1, 1, 3}, m, 30);
    for (int32_t v = 0; v < 3; ++v)
      EXPECT_EQ(std::vector<float>(got.begin() + 10 * v, got.begin() + 10 * (v + 1)), one_volume(V, v, p, m));
  }
}

TEST(Interp3Entry, PointCountsFromXisize) {
  const std::vector<float> V = indexed_volumes(2);
  const Points p{{2, 0}, {1, 0}, {3, 0}};
  for (InterpolationMethod m : kMethods) {
    // An empty xisize is one point.
    EXPECT_EQ(call(V, {4, 5, 6}, p, {}, m, 2), (std::vector<float>{69, kUnwritten}));
    EXPECT_EQ(call(V, {4, 5, 6, 2}, p, {}, m, 2), (std::vector<float>{69, kUnwritten}));
    // A zero among the point dimensions writes nothing, on either path.
    for (const U32& xisize : {U32{2, 0, 1}, U32{0}, U32{2, 1, 0, 2}})
      for (const U32& vsize : {U32{4, 5, 6}, U32{4, 5, 6, 2}})
        EXPECT_EQ(call(V, vsize, p, xisize, m, 4), std::vector<float>(4, kUnwritten));
    // Points spread over the first three dimensions count as their product.
    EXPECT_EQ(call(V, {4, 5, 6}, p, {1, 2}, m, 3), (std::vector<float>{69, 0, kUnwritten}));
  }
}

// Every volume count, unrolled (1..9) or general (10..12), gives volume by
// volume what one-volume calls give.
TEST(Interp3Entry, EveryVolumeCountMatchesOneVolumeCalls) {
  const std::vector<float> V = indexed_volumes(12);
  const Points p = random_points(25, 2);
  for (InterpolationMethod m : kMethods) {
    for (uint32_t nvol = 1; nvol <= 12; ++nvol) {
      const std::vector<float> got = call(V, {4, 5, 6, 12}, p, {25, 1, 1, nvol}, m, 25 * nvol);
      for (uint32_t v = 0; v < nvol; ++v)
        ASSERT_EQ(std::vector<float>(got.begin() + 25 * v, got.begin() + 25 * (v + 1)), one_volume(V, v, p, m))
            << "method " << m << ", " << nvol << " volumes, volume " << v;
    }
    // Volumes counted over several trailing dimensions.
    const std::vector<float> got = call(V, {4, 5, 6, 3, 4}, p, {25, 1, 1, 3, 4}, m, 300);
    EXPECT_EQ(std::vector<float>(got.begin() + 275, got.end()), one_volume(V, 11, p, m));
  }
}

// An unknown method throws its message as a plain C string, before writing.
TEST(Interp3Entry, UnknownMethodThrowsAndWritesNothing) {
  const std::vector<float> V = indexed_volumes(2);
  const Points p{{1}, {1}, {1}};
  for (int32_t code : {3, -1, 100}) {
    const auto method = static_cast<InterpolationMethod>(code);
    auto expect_message = [&](auto&& f) {
      try {
        f();
        ADD_FAILURE() << "no exception for method " << code;
      } catch (const char* msg) {
        EXPECT_STREQ(msg, "Error in Interp3: Unimplemented interpolation method.");
      }
    };
    for (const U32& vsize : {U32{4, 5, 6}, U32{4, 5, 6, 2}}) {
      std::vector<float> out(2, kUnwritten);
      expect_message([&] {
        Interp3::interp3<float, float>(nullptr, nullptr, nullptr, V.data(), vsize, p.xi.data(), p.yi.data(),
                                       p.zi.data(), {1, 1, 1, 2}, method, out.data());
      });
      EXPECT_EQ(out, std::vector<float>(2, kUnwritten));
    }
    expect_message([&] {
      Interp3::interp3_single_point<float, float>(nullptr, nullptr, nullptr, V.data(), 4, 5, 6, 120, 1, 1, 1, method);
    });
  }
}

TEST(Interp3Entry, SinglePointEqualsOnePointCall) {
  std::mt19937 gen(3);
  std::uniform_real_distribution<float> dist(-1, 1);
  std::vector<Cf> V(120);
  for (Cf& v : V) v = {dist(gen), dist(gen)};
  const Points p = random_points(200, 4);
  std::vector<float> x(120), y(120), z(120);
  for (int32_t k = 0; k < 120; ++k) {
    y[k] = 2.0f * (k % 4);
    x[k] = -1.0f + 0.5f * ((k / 4) % 5);
    z[k] = 3.0f * (k / 20);
  }
  for (InterpolationMethod m : kMethods) {
    for (std::size_t i = 0; i < p.xi.size(); ++i) {
      for (const float* grid : {static_cast<const float*>(nullptr), static_cast<const float*>(x.data())}) {
        const float* gy = grid ? y.data() : nullptr;
        const float* gz = grid ? z.data() : nullptr;
        Cf want{kUnwritten, kUnwritten};
        Interp3::interp3<float, Cf>(grid, gy, gz, V.data(), {4, 5, 6}, &p.xi[i], &p.yi[i], &p.zi[i], {1}, m, &want);
        const Cf got = Interp3::interp3_single_point<float, Cf>(grid, gy, gz, V.data(), 4, 5, 6, 120, p.xi[i], p.yi[i],
                                                                p.zi[i], m);
        ASSERT_EQ(got, want) << "method " << m << " point " << i;
        const std::vector<float> re = [&] {
          std::vector<float> r(120);
          for (int32_t k = 0; k < 120; ++k) r[k] = V[k].real();
          return r;
        }();
        ASSERT_EQ((Interp3::interp3_single_point<float, float>(grid, gy, gz, re.data(), 4, 5, 6, 120, p.xi[i], p.yi[i],
                                                               p.zi[i], m)),
                  want.real());
      }
    }
  }
}

// Inputs with no meaning are read safely: vsize shorter than three entries
// counts the missing sizes as 1, an empty volume writes nothing, coordinates
// that are not finite or beyond 32-bit indices stay on the border voxels.
TEST(Interp3Entry, DegenerateInputsStayInside) {
  const std::vector<float> V = indexed_volumes(1);
  for (InterpolationMethod m : kMethods) {
    EXPECT_EQ(call(V, {4, 5}, Points{{2}, {1}, {0}}, {1}, m, 1)[0], 9.0f);
    EXPECT_EQ(call(V, {}, Points{{2}, {1}, {0}}, {1}, m, 1)[0], 0.0f);
    for (const U32& vsize : {U32{0, 5, 6}, U32{4, 5, 0}, U32{4, 0, 6, 2}})
      EXPECT_EQ(call(V, vsize, Points{{1}, {1}, {1}}, {1}, m, 1)[0], kUnwritten);
    const float huge = 3e9f, inf = INFINITY, nan = NAN;
    EXPECT_EQ(call(V, {4, 5, 6}, Points{{huge}, {huge}, {huge}}, {1}, m, 1)[0], 119.0f);
    EXPECT_EQ(call(V, {4, 5, 6}, Points{{-huge}, {-huge}, {-huge}}, {1}, m, 1)[0], 0.0f);
    const std::vector<float> odd = call(V, {4, 5, 6}, Points{{nan, inf, -inf}, {0, inf, 1}, {nan, 0, -inf}}, {3}, m, 3);
    for (float v : odd) EXPECT_TRUE(std::isnan(v) || (v >= 0 && v <= 119)) << "method " << m;
  }
}

}  // namespace
