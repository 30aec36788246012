// The sorting run: overwrite, averaging, cardiac-phase interpolation, the index
// output, real against complex storage and independence from the thread count.
// Expected lines are worked out by hand (weights of the linear interpolation
// between two phases at the centre of the line's cardiac bin).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <numeric>
#include <random>
#include <vector>

#include "PlenhuObjBasic.h"
#include "Strided.h"
#include "ThreadCount.h"

namespace {

constexpr int32_t kSamples = 3;

// Labels of one line (every label at ky 0, kz 0, ...), with the given card,
// rtop and rr columns.
LabelObjBasic line_labels(const std::vector<uint16_t>& card, const std::vector<int16_t>& rtop,
                          const std::vector<uint16_t>& rr) {
  LabelObjBasic l(static_cast<int32_t>(card.size()));
  l.typ.assign(card.size(), 1);
  l.card = card;
  l.rtop = rtop;
  l.rr = rr;
  return l;
}

struct Result {
  std::vector<float> re, im;
  std::vector<uint32_t> index;
  std::vector<uint32_t> dims;
};

// Sorts real profiles (profile p holds in[p * nsamples ...]) and returns the
// output and index output.
Result sort_real(const LabelObjBasic& l, const std::vector<uint32_t>& ind, const std::vector<float>& in,
                 process_enum mode, int32_t nsamples = kSamples) {
  PlenhuObjBasic s(l, ind, nullptr, nullptr, {}, nsamples, {false, false}, mode, false, false);
  EXPECT_EQ(s.fault, GeometryFault::none);
  Result r;
  r.dims = s.dims;
  std::size_t total = 1;
  for (uint32_t d : s.dims) total *= d;
  r.re.assign(total, 0.0f);
  r.index.assign(total / nsamples, 0);
  uint32_t* index = r.index.data();
  s.Plenhu(Strided<const float>{in.data()}, Strided<const float>{}, Strided<float>{r.re.data()}, Strided<float>{},
           index);
  return r;
}

// The same with complex profiles in interleaved storage.
Result sort_complex(const LabelObjBasic& l, const std::vector<uint32_t>& ind, const std::vector<float>& pairs,
                    process_enum mode, int32_t nsamples = kSamples) {
  PlenhuObjBasic s(l, ind, nullptr, nullptr, {}, nsamples, {false, false}, mode, false, false);
  Result r;
  std::size_t total = 1;
  for (uint32_t d : s.dims) total *= d;
  std::vector<float> out(2 * total, 0.0f);
  r.index.assign(total / nsamples, 0);
  uint32_t* index = r.index.data();
  s.Plenhu(real_part(pairs.data()), imag_part(pairs.data()), real_part(out.data()), imag_part(out.data()), index);
  for (std::size_t i = 0; i < total; ++i) {
    r.re.push_back(out[2 * i]);
    r.im.push_back(out[2 * i + 1]);
  }
  return r;
}

// Profiles a, b, c, ... of kSamples samples each: profile k holds base[k] * (1, 2, 3) + offset.
std::vector<float> profiles(const std::vector<float>& base) {
  std::vector<float> in;
  for (float b : base) {
    for (int s = 0; s < kSamples; ++s) in.push_back(b * static_cast<float>(s + 1) + 0.25f);
  }
  return in;
}

void expect_line(const std::vector<float>& got, const std::vector<float>& want, float tol) {
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], tol) << "sample " << i;
}

// w1 * profile(b1) + w2 * profile(b2), sample by sample.
std::vector<float> mix(float w1, float b1, float w2, float b2) {
  const std::vector<float> p = profiles({b1, b2});
  std::vector<float> out;
  for (int s = 0; s < kSamples; ++s) out.push_back(w1 * p[s] + w2 * p[kSamples + s]);
  return out;
}

constexpr float kTol = 1e-5f;

}  // namespace

TEST(PlenhuSort, OverwriteKeepsTheLastProfileAndItsLabel) {
  LabelObjBasic l = line_labels({0, 0, 0}, {0, 0, 0}, {1, 1, 1});
  l.ky = {0, 0, 1};
  const Result r = sort_real(l, {2, 0, 1}, profiles({1, 2, 3}), process_overwrite);
  ASSERT_EQ(r.dims[1], 2u);
  const std::vector<float> p = profiles({1, 2, 3});
  // Line 0 (ky 0): profiles 1 and 2 (labels 0 and 1); line 1 (ky 1): profile 0 (label 2).
  expect_line({r.re.begin(), r.re.begin() + 3}, {p.begin() + 6, p.end()}, 0);
  expect_line({r.re.begin() + 3, r.re.end()}, {p.begin(), p.begin() + 3}, 0);
  EXPECT_EQ(r.index, (std::vector<uint32_t>{2, 3}));
}

TEST(PlenhuSort, AverageIsTheMeanAndSingleProfilesStayExact) {
  LabelObjBasic l = line_labels({0, 0, 0, 0}, {0, 0, 0, 0}, {1, 1, 1, 1});
  l.ky = {0, 0, 0, 2};
  const std::vector<float> in = {1, 1, 1, 2, 2, 2, 6, 6, 6, 0.1f, 0.2f, 0.3f};
  const Result r = sort_real(l, {0, 1, 2, 3}, in, process_average);
  ASSERT_EQ(r.dims[1], 3u);
  expect_line(r.re, {3, 3, 3, 0, 0, 0, 0.1f, 0.2f, 0.3f}, 0);
  EXPECT_EQ(r.index, (std::vector<uint32_t>{3, 0, 4}));
}

TEST(PlenhuSort, CardiacTwoPhasesInterpolateToTheBinCentre) {
  // Four distinct card values among all labels (label 3 is not sorted): bins
  // of 0.25, card 1 has its centre at 0.375. Phases 0.2 and 0.6: weights
  // (0.6 - 0.375) / 0.4 = 0.5625 and 0.4375, in either arrival order.
  const LabelObjBasic l = line_labels({1, 1, 0, 2, 3}, {20, 60, 0, 0, 0}, {100, 100, 1, 1, 1});
  const Result r = sort_real(l, {0, 1}, profiles({1, 5}), process_cardiac);
  expect_line(r.re, mix(0.5625f, 1, 0.4375f, 5), kTol);
  EXPECT_EQ(r.index, (std::vector<uint32_t>{2}));
  const Result back = sort_real(l, {1, 0}, profiles({5, 1}), process_cardiac);
  expect_line(back.re, mix(0.5625f, 1, 0.4375f, 5), kTol);
  EXPECT_EQ(back.index, (std::vector<uint32_t>{1}));
}

TEST(PlenhuSort, CardiacCases) {
  struct Case {
    const char* what;
    std::vector<int16_t> rtop;
    std::vector<uint16_t> rr;
    std::vector<float> base;  // profile k: base[k] * (1, 2, 3) + 0.25
    std::vector<float> want;  // the line
  };
  // card 1 of four: target 0.375 (labels 0..3 hold card 0..3 via the extra labels below).
  const Case cases[] = {
      // Target outside the phases 0.5 and 0.6: extrapolation, weights 2.25 and -1.25.
      {"extrapolated", {50, 60}, {100, 100}, {1, 2}, mix(2.25f, 1, -1.25f, 2)},
      {"same phase twice", {20, 20}, {100, 100}, {1, 2}, mix(1, 1, 0, 2)},
      {"second rr 0 is copied", {20, 60}, {100, 0}, {1, 2}, mix(0, 1, 1, 2)},
      // A third distinct phase keeps the two-profile result.
      {"third phase", {20, 60, 90}, {100, 100, 100}, {1, 5, 9}, mix(0.5625f, 1, 0.4375f, 5)},
      // A repeated phase is skipped: phases 0.2, 0.2, 0.6 interpolate between
      // the first and the third profile.
      {"repeat then new", {20, 20, 60}, {100, 100, 100}, {1, 3, 5}, mix(0.5625f, 1, 0.4375f, 5)},
      // A first profile without rr (phase NaN) takes no part.
      {"nan first", {0, 20, 60}, {0, 100, 100}, {7, 1, 5}, mix(0.5625f, 1, 0.4375f, 5)},
      {"inf first", {30, 20, 60}, {0, 100, 100}, {7, 1, 5}, mix(0.5625f, 1, 0.4375f, 5)},
      // Beyond the fourth profile only the index changes (four phases on a line
      // through the same two-profile line: the cubic is that line).
      {"fifth", {20, 60, 100, 140, 30}, {100, 100, 100, 100, 100}, {1, 2, 3, 4, 50}, mix(0.5625f, 1, 0.4375f, 2)},
  };
  for (const Case& c : cases) {
    const std::size_t n = c.rtop.size();
    std::vector<uint16_t> card(n, 1);
    std::vector<int16_t> rtop = c.rtop;
    std::vector<uint16_t> rr = c.rr;
    for (uint16_t extra : {0, 2, 3}) {
      card.push_back(extra);
      rtop.push_back(0);
      rr.push_back(1);
    }
    std::vector<uint32_t> ind(n);
    std::iota(ind.begin(), ind.end(), 0u);
    const Result r = sort_real(line_labels(card, rtop, rr), ind, profiles(c.base), process_cardiac);
    SCOPED_TRACE(c.what);
    expect_line(r.re, c.want, 1e-4f);
    EXPECT_EQ(r.index, (std::vector<uint32_t>{static_cast<uint32_t>(n)}));
  }
}

TEST(PlenhuSort, ComplexStorageMatchesTwoRealRuns) {
  std::mt19937 gen(7);
  std::uniform_int_distribution<int> small(0, 2);
  const int nlab = 60;
  LabelObjBasic l(nlab);
  l.typ.assign(nlab, 1);
  for (int i = 0; i < nlab; ++i) {
    l.ky[i] = small(gen) - 1;
    l.chan[i] = static_cast<uint16_t>(small(gen));
    l.card[i] = static_cast<uint16_t>(small(gen));
    l.rtop[i] = static_cast<int16_t>(10 * small(gen) + i % 7);
    l.rr[i] = static_cast<uint16_t>(i % 11 == 0 ? 0 : 50);
  }
  std::vector<uint32_t> ind(nlab);
  std::iota(ind.begin(), ind.end(), 0u);
  std::uniform_real_distribution<float> value(-1, 1);
  std::vector<float> re(nlab * kSamples), im(nlab * kSamples), pairs;
  for (std::size_t i = 0; i < re.size(); ++i) {
    re[i] = value(gen);
    im[i] = value(gen);
    pairs.push_back(re[i]);
    pairs.push_back(im[i]);
  }
  for (process_enum mode : {process_overwrite, process_average, process_cardiac}) {
    const Result z = sort_complex(l, ind, pairs, mode);
    const Result a = sort_real(l, ind, re, mode);
    const Result b = sort_real(l, ind, im, mode);
    EXPECT_EQ(z.re, a.re) << mode;
    EXPECT_EQ(z.im, b.re) << mode;
    EXPECT_EQ(z.index, a.index) << mode;
  }
}

namespace {

// Many profiles on few lines: 20000 labels, each sorted once in shuffled
// order, over ky -10, -7, ..., 11 (a run of 22 values), kz 0..2, chan 0..7,
// dyn 0..1 and card 0..3, so about 13 profiles share each occupied line.
struct Crowded {
  static constexpr int kLabels = 20000;
  static constexpr int32_t kN = 16;
  LabelObjBasic l{kLabels};
  std::vector<uint32_t> ind = std::vector<uint32_t>(kLabels);
  std::vector<float> re, im, pairs;

  Crowded() {
    std::mt19937 gen(11);
    std::uniform_int_distribution<int> pick(0, 7);
    l.typ.assign(kLabels, 1);
    for (int i = 0; i < kLabels; ++i) {
      l.ky[i] = pick(gen) * 3 - 10;
      l.kz[i] = pick(gen) % 3;
      l.chan[i] = static_cast<uint16_t>(pick(gen));
      l.dyn[i] = static_cast<uint16_t>(pick(gen) % 2);
      l.card[i] = static_cast<uint16_t>(pick(gen) % 4);
      l.rtop[i] = static_cast<int16_t>(pick(gen) * 13);
      l.rr[i] = 100;
    }
    std::iota(ind.begin(), ind.end(), 0u);
    std::shuffle(ind.begin(), ind.end(), gen);
    std::uniform_real_distribution<float> value(-1, 1);
    for (std::size_t k = 0; k < static_cast<std::size_t>(kLabels) * kN; ++k) {
      re.push_back(value(gen));
      im.push_back(value(gen));
      pairs.push_back(re.back());
      pairs.push_back(im.back());
    }
  }

  std::size_t line(uint32_t li) const {
    return (l.ky[li] + 10) + 22 * (l.kz[li] + 3 * (l.chan[li] + 8 * (l.dyn[li] + 2 * l.card[li])));
  }

  // The sort of `in` worked out profile by profile: a line holds its last
  // profile (overwrite) or the sum of its profiles from zero in profile order,
  // divided by their number when there are several (average).
  Result reference(const std::vector<float>& in, process_enum mode) const {
    constexpr std::size_t kLines = 22 * 3 * 8 * 2 * 4;
    Result r;
    r.re.assign(kLines * kN, 0.0f);
    r.index.assign(kLines, 0);
    std::vector<int> count(kLines, 0);
    for (std::size_t p = 0; p < ind.size(); ++p) {
      const std::size_t L = line(ind[p]);
      ++count[L];
      r.index[L] = ind[p] + 1;
      for (int32_t s = 0; s < kN; ++s) {
        float& out = r.re[L * kN + s];
        out = mode == process_average ? out + in[p * kN + s] : in[p * kN + s];
      }
    }
    for (std::size_t L = 0; mode == process_average && L < kLines; ++L) {
      for (int32_t s = 0; count[L] > 1 && s < kN; ++s) r.re[L * kN + s] /= static_cast<float>(count[L]);
    }
    return r;
  }
};

// Bit patterns, so that a comparison also tells -0 from 0.
std::vector<uint32_t> bits(const std::vector<float>& v) {
  std::vector<uint32_t> b(v.size());
  std::memcpy(b.data(), v.data(), v.size() * sizeof(float));
  return b;
}

}  // namespace

// Overwrite and average are also checked bit for bit against the sort worked
// out profile by profile: each line's sum must keep the profile order.
TEST(PlenhuSort, ResultsDoNotDependOnTheThreadCount) {
  const Crowded c;
  for (process_enum mode : {process_overwrite, process_average, process_cardiac}) {
    SCOPED_TRACE(mode);
    Result one, many, many_complex;
    {
      ThreadCount t(1);
      one = sort_real(c.l, c.ind, c.re, mode, Crowded::kN);
    }
    {
      ThreadCount t(ThreadCount::many());
      many = sort_real(c.l, c.ind, c.re, mode, Crowded::kN);
      many_complex = sort_complex(c.l, c.ind, c.pairs, mode, Crowded::kN);
    }
    EXPECT_EQ(bits(one.re), bits(many.re));
    EXPECT_EQ(one.index, many.index);
    if (mode == process_cardiac) continue;
    ASSERT_EQ(many.dims, (std::vector<uint32_t>{Crowded::kN, 22, 3, 8, 2, 4, 1, 1, 1, 1, 1, 1}));
    const Result want_re = c.reference(c.re, mode);
    const Result want_im = c.reference(c.im, mode);
    EXPECT_EQ(bits(many.re), bits(want_re.re));
    EXPECT_EQ(many.index, want_re.index);
    EXPECT_EQ(bits(many_complex.re), bits(want_re.re));
    EXPECT_EQ(bits(many_complex.im), bits(want_im.re));
    EXPECT_EQ(many_complex.index, want_re.index);
  }
}
