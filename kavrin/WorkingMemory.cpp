#include "WorkingMemory.h"

#include <cmath>
#include <complex>

namespace {

constexpr double kSolveValue = sizeof(std::complex<double>);
constexpr double kFactor = sizeof(KavrinObj::Factor);
constexpr double kIndex = sizeof(int64_t);
constexpr double kCoordinate = sizeof(float);
// Matrices of the solve that are m x m (the normal matrix, its inverse, the LU
// factors and the inverse as the LU gives it) and m x coils (S^H, S^H Psi^-1,
// M^-1 S^H, U) or coils x m (S).
constexpr double kSquareMatrices = 4.0;
constexpr double kCoilMatrices = 5.0;
// Columns the unfolding interpolates at once (Unfold.cpp's run).
constexpr double kUnfoldRun = 64.0;

// One worker of the factor solve over a block of columns, m candidates and
// nc coils: the matrices, and per column and candidate its place, its sample
// position, its samples of every coil and its factors of every coil.
double solve_worker(double m, double nc, double block) {
  const double matrices = kSolveValue * (kSquareMatrices * m * m + kCoilMatrices * nc * m);
  const double per_column = m * (kIndex + kCoordinate + 2.0 * kFactor * nc);
  return matrices + block * per_column;
}

// One worker of the unfolding: the interpolated factors of a run of columns
// and the weights of one column.
double unfold_worker(double m, double nc) { return kFactor * (kUnfoldRun * m * nc + m * nc); }

}  // namespace

namespace kavrin {

double recon_memory(const FoldGeometry& g, const Dims13& s, double out_elements, int workers) {
  const double m = static_cast<double>(g.aliases());
  const double nc = s[3];
  const double block = std::ceil(static_cast<double>(s[0]) / workers);
  const double factors = kFactor * static_cast<double>(s[0]) * static_cast<double>(g.folded_rows) *
                         static_cast<double>(g.folded_slices) * m * nc;
  const double candidates = (kIndex + kCoordinate + kIndex) * (static_cast<double>(g.folded_rows * g.ky) +
                                                               static_cast<double>(g.folded_slices * g.kz));
  const double noise = 2.0 * kSolveValue * nc * nc;
  const double shared = kFactor * out_elements + factors + candidates + noise;
  const double worker = std::fmax(solve_worker(m, nc, block), unfold_worker(m, nc));
  return shared + workers * worker;
}

}  // namespace kavrin
