// The per-pixel products and inverses against Eigen's own expressions, bit for
// bit, on random operands mixed with signed zeros, ties of magnitude, values
// near overflow, infinities and NaNs.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstring>
#include <random>

#include "PixelSolve.h"

namespace {

using Cd = std::complex<double>;
using kavrin::MatrixCd;

// One seeded generator picks both the kind of value and the value, so an extra draw changes the
// operands that follow it.
class Operands {
 public:
  explicit Operands(uint64_t seed) : gen_(seed) {}

  // Cases 0 to 6 of the 16 equally likely ones are special; the other nine give a value in [-1,
  // 1). With finite set, cases 4 to 6 return plain numbers instead of infinities and NaN.
  double part(bool finite) {
    switch (std::uniform_int_distribution<int>(0, 15)(gen_)) {
      case 0: return 0.0;
      case 1: return -0.0;
      case 2: return 1.0;
      // Magnitudes reach 2^300: a product of two stays in range, while one of four can overflow or
      // vanish to zero.
      case 3: return std::ldexp(uniform_(gen_), std::uniform_int_distribution<int>(-300, 300)(gen_));
      case 4: return finite ? 0.5 : INFINITY;
      case 5: return finite ? -2.0 : -INFINITY;
      case 6: return finite ? 3.0 : NAN;
      default: return uniform_(gen_);
    }
  }

  // Non-finite parts in one matrix of every 20 when allowed.
  MatrixCd matrix(Eigen::Index rows, Eigen::Index cols, bool allow_nonfinite) {
    const bool finite = !allow_nonfinite || std::uniform_int_distribution<int>(0, 19)(gen_) != 0;
    MatrixCd A(rows, cols);
    for (Eigen::Index k = 0; k < A.size(); ++k) A(k) = Cd(part(finite), part(finite));
    return A;
  }

 private:
  std::mt19937_64 gen_;
  std::uniform_real_distribution<double> uniform_{-1.0, 1.0};
};

// Comparing bytes tells -0.0 from 0.0 and lets a NaN match an identical NaN, where == would do the
// opposite. Shapes come first so that memcmp reads equally many elements from both.
bool same_bits(const MatrixCd& a, const MatrixCd& b) {
  return a.rows() == b.rows() && a.cols() == b.cols() && std::memcmp(a.data(), b.data(), a.size() * sizeof(Cd)) == 0;
}

template <int N>
MatrixCd eigen_inverse(const MatrixCd& M) {
  const Eigen::Matrix<Cd, N, N> A = M;
  return Eigen::PartialPivLU<Eigen::Matrix<Cd, N, N>>(A).inverse();
}

TEST(PixelSolve, ProductsMatchEigen) {
  Operands op(21);
  MatrixCd C;
  for (int t = 0; t < 40000; ++t) {
    // k moves on after each round of m, so the 165 shape pairs recur about 242 times; t = 7 gives
    // m = 3, k = 2.
    const Eigen::Index m = 1 + t % 5, k = 1 + (t / 5) % 33;
    const MatrixCd S = op.matrix(k, m, true);
    const MatrixCd SH = S.adjoint();
    const MatrixCd Minv = op.matrix(m, m, true);
    kavrin::lazy_product(SH, S, C);
    ASSERT_TRUE(same_bits(C, SH.lazyProduct(S))) << "S^H S, " << m << " x " << k;
    kavrin::lazy_product(Minv, SH, C);
    ASSERT_TRUE(same_bits(C, Minv.lazyProduct(SH))) << "M^-1 S^H, " << m << " x " << k;
  }
}

TEST(PixelSolve, InversesMatchEigen) {
  Operands op(22);
  Eigen::PartialPivLU<MatrixCd> lu;
  MatrixCd Minv;
  for (int t = 0; t < 400000; ++t) {
    const Eigen::Index m = 1 + t % 5;
    MatrixCd M = op.matrix(m, m, true);
    // Pivot ties: equal magnitudes down the first column.
    if (m > 1 && t % 7 == 0) M(1, 0) = M(0, 0) * Cd(0.0, 1.0);
    // A conjugate keeps the magnitude. When t is a multiple of 77 this replaces the tie set above.
    if (m > 1 && t % 11 == 0) M(1, 0) = std::conj(M(0, 0));
    kavrin::lu_inverse(M, lu, Minv);
    MatrixCd want;
    switch (m) {
      case 1: want = eigen_inverse<1>(M); break;
      case 2: want = eigen_inverse<2>(M); break;
      case 3: want = eigen_inverse<3>(M); break;
      case 4: want = eigen_inverse<4>(M); break;
      // Only size 5 lands here, compared with the dynamic-size LU.
      default: want = Eigen::PartialPivLU<MatrixCd>(M).inverse();
    }
    ASSERT_TRUE(same_bits(Minv, want)) << "size " << m << ", case " << t;
  }
}

TEST(PixelSolve, FiniteTest) {
  MatrixCd A = MatrixCd::Constant(3, 2, Cd(1.0, -0.0));
  EXPECT_TRUE(kavrin::all_finite(A));
  for (double v : {INFINITY, -INFINITY, NAN, -NAN}) {
    for (int part = 0; part < 2; ++part) {
      MatrixCd B = A;
      // This is the last element in storage order, so a scan that stops early would miss it.
      B(2, 1) = part ? Cd(0.0, v) : Cd(v, 0.0);
      EXPECT_FALSE(kavrin::all_finite(B)) << v << " in part " << part;
    }
  }
  EXPECT_TRUE(kavrin::all_finite(MatrixCd(0, 0)));
}

}  // namespace
