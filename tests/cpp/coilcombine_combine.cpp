#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdint>
#include <random>
#include <vector>

#include "pcsos.h"
#include "qbc.h"
#include "sos.h"

namespace {

CoilDims pad(std::vector<uint32_t> d) {
  CoilDims out;
  out.fill(1);
  for (std::size_t k = 0; k < d.size(); ++k) out[k] = d[k];
  return out;
}

int64_t count(const CoilDims& d) {
  int64_t c = 1;
  for (uint32_t x : d) c *= x;
  return c;
}

std::vector<float> run_sos(const std::vector<float>& re, const CoilDims& d, int dim) {
  std::vector<float> out(count(d) / d[dim], 0.0f);
  sos(Strided<const float>{re.data()}, Strided<const float>{}, d, dim, Strided<float>{out.data()});
  return out;
}

// 2 x 3 data of powers of two, so each sum of squares names its samples.
TEST(CoilCombineSos, ChannelPositions) {
  const std::vector<float> x{1, 2, 4, 8, 16, 32};
  const std::vector<float> by_rows = run_sos(x, pad({2, 3}), 0);
  const std::vector<float> want_rows{std::sqrt(1.0f + 4), std::sqrt(16.0f + 64), std::sqrt(256.0f + 1024)};
  EXPECT_EQ(by_rows, want_rows);
  const std::vector<float> by_cols = run_sos(x, pad({2, 3}), 1);
  const std::vector<float> want_cols{std::sqrt(1.0f + 16 + 256), std::sqrt(4.0f + 64 + 1024)};
  EXPECT_EQ(by_cols, want_cols);
}

// No channels: the outputs hold 0 and no sample is read.
TEST(CoilCombineSos, NoChannels) {
  std::vector<float> out(6, 5.0f);
  sos(Strided<const float>{}, Strided<const float>{}, pad({2, 0, 3}), 1, Strided<float>{out.data()});
  EXPECT_EQ(out, std::vector<float>(6, 0.0f));
}

struct Data {
  CoilDims dims;
  std::vector<float> re, im;
};

Data random_data(std::vector<uint32_t> d, unsigned seed) {
  Data x{pad(d), {}, {}};
  std::mt19937 rng(seed);
  std::normal_distribution<float> g;
  x.re.resize(count(x.dims));
  x.im.resize(x.re.size());
  for (float& v : x.re) v = g(rng);
  for (float& v : x.im) v = g(rng);
  return x;
}

// Per-output restatement: channel 0 of output i at p = i + (i / b)(n - 1) b, the
// weight of channel j the mean magnitude over the extra-attribute dimension at
// v = q when u = p mod (T K) < T, else q - u + (u mod T).
std::vector<std::complex<float>> pcsos_reference(const Data& x, int dim, bool with_im) {
  const CoilDims& d = x.dims;
  int64_t b = 1, T = 1;
  for (int k = 0; k < dim; ++k) b *= d[k];
  for (int k = 0; k < 9; ++k) T *= d[k];
  const int64_t n = d[dim], K = d[9], outputs = count(d) / n;
  auto mag = [&](int64_t q) {
    const float a = x.re[q], c = with_im ? x.im[q] : 0.0f;
    return std::sqrt(a * a + c * c);
  };
  std::vector<std::complex<float>> out(outputs);
  for (int64_t i = 0; i < outputs; ++i) {
    const int64_t p = i + (i / b) * (n - 1) * b;
    float S = 0, X = 0, Y = 0;
    for (int64_t j = 0; j < n; ++j) {
      const int64_t q = p + j * b, u = p % (T * K);
      const int64_t v = u < T ? q : q - u + (u % T);
      float w = 0;
      for (int64_t k = 0; k < K; ++k) w += mag(v + k * T);
      w /= static_cast<float>(K);
      const float a = x.re[q], c = with_im ? x.im[q] : 0.0f;
      S += a * a;
      S += c * c;
      X += w * a;
      Y += w * c;
    }
    const float phase = static_cast<float>(std::atan2(double(Y), double(X)));
    const double r = std::sqrt(S);
    out[i] = {static_cast<float>(std::cos(double(phase)) * r), static_cast<float>(std::sin(double(phase)) * r)};
  }
  return out;
}

std::vector<std::complex<float>> run_pcsos(const Data& x, int dim, bool with_im) {
  const int64_t outputs = count(x.dims) / x.dims[dim];
  std::vector<float> out(2 * outputs, 0.0f);
  std::vector<float> inter(2 * x.re.size());
  for (std::size_t i = 0; i < x.re.size(); ++i) {
    inter[2 * i] = x.re[i];
    inter[2 * i + 1] = x.im[i];
  }
  if (with_im) {
    pcsos(real_part(inter.data()), imag_part(inter.data()), x.dims, dim, real_part(out.data()), imag_part(out.data()));
  } else {
    pcsos(Strided<const float>{x.re.data()}, Strided<const float>{}, x.dims, dim, real_part(out.data()),
          imag_part(out.data()));
  }
  std::vector<std::complex<float>> z(outputs);
  for (int64_t i = 0; i < outputs; ++i) z[i] = {out[2 * i], out[2 * i + 1]};
  return z;
}

// Every channel dimension other than the extra-attribute one, with K = 3 and
// runs longer than one work block, against the restatement.
TEST(CoilCombinePcsos, WeightsOverExtraAttribute) {
  const Data x = random_data({600, 3, 1, 2, 1, 1, 2, 1, 1, 3, 2}, 4);
  for (int dim : {0, 1, 3, 6, 10}) {
    for (bool with_im : {true, false}) {
      const auto got = run_pcsos(x, dim, with_im), want = pcsos_reference(x, dim, with_im);
      ASSERT_EQ(got.size(), want.size());
      for (std::size_t i = 0; i < got.size(); ++i) {
        ASSERT_FLOAT_EQ(got[i].real(), want[i].real()) << dim << " " << i;
        ASSERT_FLOAT_EQ(got[i].imag(), want[i].imag()) << dim << " " << i;
      }
    }
  }
}

// Combining along the extra-attribute dimension itself: every channel takes the
// same weight, the mean magnitude over all channels, so the phase is that of
// the plain channel sum.
TEST(CoilCombinePcsos, AlongExtraAttributeDimension) {
  const Data x = random_data({3, 2, 1, 1, 1, 1, 1, 1, 1, 4, 2}, 9);
  const auto got = run_pcsos(x, 9, true);
  const int64_t T = 6, K = 4;
  for (int64_t i = 0; i < 12; ++i) {
    const int64_t p = (i % T) + (i / T) * T * K;
    std::complex<double> sum = 0;
    double S = 0;
    for (int64_t j = 0; j < K; ++j) {
      const std::complex<double> c(x.re[p + j * T], x.im[p + j * T]);
      sum += c;
      S += std::norm(c);
    }
    EXPECT_NEAR(std::abs(got[i]), std::sqrt(S), 1e-5);
    EXPECT_NEAR(std::arg(std::complex<double>(got[i]) * std::conj(sum)), 0.0, 1e-5);
  }
}

TEST(CoilCombinePcsos, OneChannelKeepsEachSample) {
  const Data x = random_data({5, 4, 1, 1}, 2);
  const auto got = run_pcsos(x, 2, true);
  for (std::size_t i = 0; i < got.size(); ++i) {
    EXPECT_NEAR(got[i].real(), x.re[i], 1e-6);
    EXPECT_NEAR(got[i].imag(), x.im[i], 1e-6);
  }
}

// qbc worked by hand: out = (channel 0 + e i (later channels)) / n.
struct QbcCase {
  std::vector<uint32_t> dims;
  int dim;
  std::vector<std::complex<float>> in, want;
};

class CoilCombineQbc : public ::testing::TestWithParam<QbcCase> {};

TEST_P(CoilCombineQbc, WorkedExamples) {
  const QbcCase c = GetParam();
  std::vector<float> inter;
  for (auto z : c.in) {
    inter.push_back(z.real());
    inter.push_back(z.imag());
  }
  std::vector<float> out(2 * c.want.size(), 0.0f);
  qbc(real_part(inter.data()), imag_part(inter.data()), pad(c.dims), c.dim, real_part(out.data()),
      imag_part(out.data()));
  for (std::size_t i = 0; i < c.want.size(); ++i) {
    EXPECT_NEAR(out[2 * i], c.want[i].real(), 1e-6) << i;
    EXPECT_NEAR(out[2 * i + 1], c.want[i].imag(), 1e-6) << i;
  }
}

using C = std::complex<float>;
INSTANTIATE_TEST_SUITE_P(
    Cases, CoilCombineQbc,
    ::testing::Values(
        // largest channel 0 is 3i over channel 1 = 1: angle +90 degrees, e = 1.
        QbcCase{{2, 3}, 0, {C(1, 0), C(0, 1), C(0, 3), C(1, 0), C(0, 0), C(0, 0)}, {C(0, 0), C(0, 2), C(0, 0)}},
        // 2 / i = -2i: e = -1.
        QbcCase{{2, 1}, 0, {C(2, 0), C(0, 1)}, {C(1.5f, 0)}},
        // equal magnitudes: the first fixes e = -1 (3 / i), the second (3 / -i) does not count.
        QbcCase{{2, 2}, 0, {C(3, 0), C(0, 1), C(3, 0), C(0, -1)}, {C(2, 0), C(1, 0)}},
        // three channels along dimension 2 (b = 2): channels 1 and 2 both turned.
        QbcCase{{2, 3}, 1, {C(0, 2), C(1, 0), C(2, 0), C(0, 3), C(4, 0), C(0, 1)}, {C(0, 8.0f / 3), C(-1, 0)}}));

TEST(CoilCombineQbc, OneChannelWritesNothingAndRealData) {
  std::vector<float> out(8, 7.0f);
  const std::vector<float> re{1, 2, 3, 4};
  qbc(Strided<const float>{re.data()}, Strided<const float>{}, pad({4}), 1, real_part(out.data()),
      imag_part(out.data()));
  qbc(Strided<const float>{re.data()}, Strided<const float>{}, pad({1, 4}), 0, real_part(out.data()),
      imag_part(out.data()));
  EXPECT_EQ(out, std::vector<float>(8, 7.0f));
  // Real channels 3 and 1 (imaginary parts read as 0): angle 0, e = 1.
  std::vector<float> o(2, 0.0f);
  const std::vector<float> r{3, 1};
  qbc(Strided<const float>{r.data()}, Strided<const float>{}, pad({2}), 0, real_part(o.data()), imag_part(o.data()));
  EXPECT_NEAR(o[0], 1.5f, 1e-6);
  EXPECT_NEAR(o[1], 0.5f, 1e-6);
}

}  // namespace
