#include "PixelSolve.h"

#include <cmath>
#include <emmintrin.h>
#include <utility>

namespace kavrin {

namespace {

using Cd = std::complex<double>;
// Eigen's packet of complex doubles and the operations its coefficient-based
// products and its LU's column scaling apply to it.
using Packet = Eigen::internal::packet_traits<Cd>::type;

Cd packet_div(Cd a, Cd b) {
  return Eigen::internal::pfirst(Eigen::internal::pdiv(Eigen::internal::pset1<Packet>(a), Eigen::internal::pset1<Packet>(b)));
}

template <int N>
void eigen_inverse(const MatrixCd& M, MatrixCd& Minv) {
  const Eigen::Matrix<Cd, N, N> A = M;
  Minv = Eigen::PartialPivLU<Eigen::Matrix<Cd, N, N>>(A).inverse();
}

// The fixed-size 1 x 1 LU and its inverse: the solve of the identity by the
// unit lower and then the upper triangle.
void inverse1(const MatrixCd& M, MatrixCd& Minv) {
  Cd d(1);
  d *= Cd(1);
  d *= Cd(1) / M(0, 0);
  Minv.resize(1, 1);
  Minv(0, 0) = d;
}

// The fixed-size 2 x 2 LU: pivot by the larger magnitude of column 0 (row 0
// on a tie), column 0 below the pivot scaled by Eigen's packet division, the
// corner updated; then the identity, permuted, solved column by column by the
// unit lower triangle and by the upper one, each diagonal entry applied as the
// product with its reciprocal.
void inverse2(const MatrixCd& M, MatrixCd& Minv) {
  Cd u00 = M(0, 0), l10 = M(1, 0), u01 = M(0, 1), u11 = M(1, 1);
  const double s0 = std::abs(u00);
  const double s1 = std::abs(l10);
  const bool swap = s1 > s0;
  if ((swap ? s1 : s0) != 0.0) {
    if (swap) {
      std::swap(u00, l10);
      std::swap(u01, u11);
    }
    l10 = packet_div(l10, u00);
  }
  u11 -= l10 * u01;
  Cd d[2][2] = {{swap ? Cd(0) : Cd(1), swap ? Cd(1) : Cd(0)}, {swap ? Cd(1) : Cd(0), swap ? Cd(0) : Cd(1)}};
  for (int j = 0; j < 2; ++j) {
    d[0][j] *= Cd(1);
    const Cd b = d[0][j];
    d[1][j] -= b * l10;
    d[1][j] *= Cd(1);
  }
  const Cd a1 = Cd(1) / u11;
  for (int j = 0; j < 2; ++j) {
    d[1][j] *= a1;
    const Cd b = d[1][j];
    d[0][j] -= b * u01;
  }
  const Cd a0 = Cd(1) / u00;
  for (int j = 0; j < 2; ++j) d[0][j] *= a0;
  Minv.resize(2, 2);
  for (int i = 0; i < 2; ++i) {
    for (int j = 0; j < 2; ++j) Minv(i, j) = d[i][j];
  }
}

// C(i0 + r, j) for r < R: the sums over the inner index k in order, from zero.
template <int R>
void accumulate_rows(const MatrixCd& A, const MatrixCd& B, MatrixCd& C, Eigen::Index i0, Eigen::Index j) {
  Packet acc[R];
  for (int r = 0; r < R; ++r) acc[r] = Eigen::internal::pset1<Packet>(Cd(0));
  for (Eigen::Index k = 0; k < A.cols(); ++k) {
    const Packet b = Eigen::internal::pset1<Packet>(B(k, j));
    for (int r = 0; r < R; ++r) acc[r] = Eigen::internal::pmadd(Eigen::internal::pset1<Packet>(A(i0 + r, k)), b, acc[r]);
  }
  for (int r = 0; r < R; ++r) C(i0 + r, j) = Eigen::internal::pfirst(acc[r]);
}

}  // namespace

bool all_finite(const MatrixCd& A) {
  // A part with an exponent of all ones, masked to its exponent bits (those of
  // +inf), is +inf.
  const __m128d inf = _mm_set1_pd(INFINITY);
  const double* p = reinterpret_cast<const double*>(A.data());
  __m128d bad = _mm_setzero_pd();
  for (Eigen::Index k = 0; k < A.size(); ++k) {
    bad = _mm_or_pd(bad, _mm_cmpeq_pd(_mm_and_pd(_mm_loadu_pd(p + 2 * k), inf), inf));
  }
  return _mm_movemask_pd(bad) == 0;
}

void lazy_product(const MatrixCd& A, const MatrixCd& B, MatrixCd& C) {
  if (!all_finite(A) || !all_finite(B)) {
    C.noalias() = A.lazyProduct(B);
    return;
  }
  // Each coefficient accumulated from zero over the inner index in order;
  // a few rows at a time keep independent sums in flight.
  C.resize(A.rows(), B.cols());
  for (Eigen::Index j = 0; j < B.cols(); ++j) {
    Eigen::Index i = 0;
    for (; i + 4 <= A.rows(); i += 4) accumulate_rows<4>(A, B, C, i, j);
    switch (A.rows() - i) {
      case 3: accumulate_rows<3>(A, B, C, i, j); break;
      case 2: accumulate_rows<2>(A, B, C, i, j); break;
      case 1: accumulate_rows<1>(A, B, C, i, j); break;
      default: break;
    }
  }
}

void lu_inverse(const MatrixCd& M, Eigen::PartialPivLU<MatrixCd>& lu, MatrixCd& Minv) {
  const bool finite = all_finite(M);
  switch (M.rows()) {
    case 1: return finite ? inverse1(M, Minv) : eigen_inverse<1>(M, Minv);
    case 2: return finite ? inverse2(M, Minv) : eigen_inverse<2>(M, Minv);
    case 3: return eigen_inverse<3>(M, Minv);
    case 4: return eigen_inverse<4>(M, Minv);
    default:
      lu.compute(M);
      Minv = lu.inverse();
  }
}

}  // namespace kavrin
