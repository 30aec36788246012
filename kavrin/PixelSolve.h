// The small complex products and inverses of one pixel's SENSE solve. Eigen's
// dynamic-size expressions cost far more than their arithmetic at these sizes
// (a few aliases, tens of coils), so finite operands take loops that perform
// Eigen's own operations in Eigen's order and so give its results bit for bit;
// operands holding an infinity or a NaN take Eigen's expressions themselves,
// whose NaN signs depend on details not worth copying.
#pragma once

#include <complex>

#include <Eigen/Dense>

namespace kavrin {

using MatrixCd = Eigen::MatrixXcd;

// True when no entry of A has an infinite or NaN part.
bool all_finite(const MatrixCd& A);

// C = A.lazyProduct(B).
void lazy_product(const MatrixCd& A, const MatrixCd& B, MatrixCd& C);

// Minv = inverse of M by partial-pivoting LU, as Eigen's PartialPivLU of the
// fixed size M.rows() (1 to 4; a dynamic-size LU beyond) gives it; lu is the
// dynamic decomposition's storage.
void lu_inverse(const MatrixCd& M, Eigen::PartialPivLU<MatrixCd>& lu, MatrixCd& Minv);

}  // namespace kavrin
