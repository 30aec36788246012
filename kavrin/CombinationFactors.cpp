#include <algorithm>
#include <cassert>
#include <cmath>
#include <tuple>
#include <utility>

#include "BasicMath.h"
#include "Interp3.h"
#include "KavrinObj.h"
#include "WorkerBlock.h"

using kavrin::EdgePair;
using InPart = KavrinObj::InPart;
using Factor = KavrinObj::Factor;

namespace {

// Alias candidates of one folded position along one axis: the output positions
// that fold onto it, their positions on the sensitivity grid, and those rounded.
struct Candidates {
  std::vector<int64_t> listed;
  std::vector<float> pos;
  std::vector<int64_t> index;
};

// Candidates of every folded position of an axis: n_folded factor-grid points
// spread over n coil points, N output points spread over n_sens sensitivity points.
std::vector<Candidates> axis_candidates(int64_t n_folded, int64_t n, int64_t N, int64_t n_sens) {
  const std::vector<float> folded = kavrin::even_grid(n_folded, static_cast<float>(n - 1), static_cast<float>(n - 1));
  const std::vector<float> out = kavrin::even_grid(N, static_cast<float>(n_sens - 1), static_cast<float>(n_sens - 1));
  std::vector<Candidates> all(static_cast<std::size_t>(n_folded));
  for (int64_t f = 0; f < n_folded; ++f) {
    Candidates& cand = all[f];
    cand.listed = kavrin::get_unfolded_positions(N, n, BasicMath::round<float, int64_t>(folded[f]));
    for (int64_t p : cand.listed) {
      cand.pos.push_back(out[p]);
      cand.index.push_back(BasicMath::round<float, int64_t>(out[p]));
    }
  }
  return all;
}

// Records, in order, the first two folded positions before which the alias
// positions wrap; n is the number of folded positions.
EdgePair edges(const std::vector<Candidates>& axis, int64_t n) {
  EdgePair pair;
  int recorded = 0;
  for (std::size_t f = 1; f < axis.size() && recorded < 2; ++f) {
    if (kavrin::find_edges(axis[f].pos, axis[f - 1].pos, n)) {
      (recorded == 0 ? pair.first : pair.second) = static_cast<float>(f - 1);
      ++recorded;
    }
  }
  if (pair.first > pair.second) std::swap(pair.first, pair.second);
  return pair;
}

// Trilinear values of every coil's sensitivity volume (s0 x s1 x s2 each) at n
// points of rows x[p], column position y and slice position z (0-based index
// coordinates): one call for all coils and points shares the position work and
// gives the values of separate one-volume, one-point calls. The value of coil
// c at point p lands at out[c * n + p].
class CoilSampler {
 public:
  CoilSampler(InPart re, InPart im, const KavrinObj::Dims4& s) : re_(re), im_(im), s_(s) {
    // Interleaved pairs when complex: both parts are weighted alike.
    assert(im ? one_interleaved(re, im) : re.stride == 1);
  }

  void operator()(const std::vector<float>& x, float y, float z, std::vector<float>& ys, std::vector<float>& zs,
                  std::vector<Factor>& complex_out, std::vector<float>& real_out) const {
    const int32_t ny = static_cast<int32_t>(s_[0]);
    const int32_t nx = static_cast<int32_t>(s_[1]);
    const int32_t nz = static_cast<int32_t>(s_[2]);
    const int32_t ncoils = static_cast<int32_t>(s_[3]);
    const int64_t ntot = s_[0] * s_[1] * s_[2] * s_[3];
    const int64_t n = static_cast<int64_t>(x.size());
    ys.assign(x.size(), y);
    zs.assign(x.size(), z);
    if (im_) {
      complex_out.resize(static_cast<std::size_t>(n * ncoils));
      Interp3::interp3_multi_vol<float, Factor>(nullptr, nullptr, nullptr, reinterpret_cast<const Factor*>(re_.p), ny,
                                                nx, nz, ntot, ncoils, ys.data(), x.data(), zs.data(), n * ncoils,
                                                Interp3::interp3_linear, complex_out.data());
    } else {
      real_out.resize(static_cast<std::size_t>(n * ncoils));
      Interp3::interp3_multi_vol<float, float>(nullptr, nullptr, nullptr, re_.p, ny, nx, nz, ntot, ncoils, ys.data(),
                                               x.data(), zs.data(), n * ncoils, Interp3::interp3_linear,
                                               real_out.data());
    }
  }

 private:
  InPart re_, im_;
  KavrinObj::Dims4 s_;
};

// Inverse of M by partial-pivoting LU; the common sizes of one to four
// aliases take fixed-size storage, which saves the heap in the per-pixel loop.
template <int N>
void invert_fixed(const Eigen::MatrixXcd& M, Eigen::MatrixXcd& Minv) {
  const Eigen::Matrix<std::complex<double>, N, N> A = M;
  Minv = Eigen::PartialPivLU<Eigen::Matrix<std::complex<double>, N, N>>(A).inverse();
}

void invert(const Eigen::MatrixXcd& M, Eigen::PartialPivLU<Eigen::MatrixXcd>& lu, Eigen::MatrixXcd& Minv) {
  switch (M.rows()) {
    case 1: return invert_fixed<1>(M, Minv);
    case 2: return invert_fixed<2>(M, Minv);
    case 3: return invert_fixed<3>(M, Minv);
    case 4: return invert_fixed<4>(M, Minv);
    default: lu.compute(M); Minv = lu.inverse();
  }
}

// Working data of one worker, kept across pixels so that equal sizes reuse
// their storage.
struct Scratch {
  std::vector<int64_t> valid;  // candidate number q of each valid candidate
  std::vector<int64_t> voxel;  // its coil-0 sensitivity index
  // Per candidate q of the current folded row: the columns where it is valid
  // (as row coordinates), their sensitivity samples, and for each column of
  // the block its place among them (-1 when not valid).
  std::vector<std::vector<float>> points;
  std::vector<std::vector<Factor>> coils;
  std::vector<std::vector<float>> real_coils;
  std::vector<int64_t> place;
  std::vector<float> ys, zs;
  std::vector<Factor> row;  // factor k of block column i at k * block + i
  Eigen::MatrixXcd S, SH, SHpsi, M, Minv, MinvSH, U;
  Eigen::PartialPivLU<Eigen::MatrixXcd> lu;
};

// What every worker of one location reads: the alias candidates of each folded
// row and slice, the sensitivities and their sampler, and the weights of the solve.
struct Location {
  const KavrinObj::Dims4& s;
  const std::vector<Candidates>& rows;
  const std::vector<Candidates>& slices;
  const CoilSampler& sample;
  InPart sens_re;
  bool complex;
  const Eigen::MatrixXcd& psi_inv;
  // Products with an exact identity give back their other factor bit for bit
  // (for finite values), so they are skipped.
  bool white;
  double rho;
  const std::vector<float>& body_mag;
  kavrin::FoldGeometry g;
};

// One worker's share of the factor solve: columns [x_first, x_end) of every
// folded row and slice. Within the block the column is the innermost loop,
// along which sensitivities and factors lie next to each other in memory.
class FactorWorker {
 public:
  FactorWorker(const Location& loc, std::vector<Factor>& factors, workers::WorkerStatus& status)
      : loc_(loc), factors_(factors), status_(status) {
    std::tie(x_first_, x_end_) = workers::worker_block(loc.s[0]);
  }

  // Solves folded row yf and slice zf of the block; false when the worker
  // must leave its block. The columns of a row read the same sensitivity rows,
  // so each candidate is sampled for all of them at once.
  bool solve_row(int64_t yf, int64_t zf) {
    const Candidates& ry = loc_.rows[yf];
    const Candidates& rz = loc_.slices[zf];
    const int64_t kyc = static_cast<int64_t>(ry.listed.size());
    const int64_t kzc = static_cast<int64_t>(rz.listed.size());
    const int64_t T = kyc * kzc;
    // More candidates than the factor buffer holds per pixel.
    if (kyc > loc_.g.ky || kzc > loc_.g.kz) {
      status_.fail();
      return false;
    }
    const int64_t x_stop = place_candidates(ry, rz, T);
    for (int64_t q = 0; q < T; ++q) {
      if (w_.points[q].empty()) continue;
      loc_.sample(w_.points[q], ry.pos[q / kzc], rz.pos[q % kzc], w_.ys, w_.zs, w_.coils[q], w_.real_coils[q]);
    }
    const int64_t nblock = x_end_ - x_first_;
    w_.row.resize(static_cast<std::size_t>(loc_.s[3] * T * nblock));
    for (int64_t x = x_first_; x < x_stop; ++x) solve_pixel(x, ry, rz, T);
    // Each factor volume takes the row's solved columns as one run.
    const int64_t plane = loc_.s[0] * loc_.g.folded_rows * loc_.g.folded_slices;
    const int64_t first = x_first_ + loc_.s[0] * (yf + loc_.g.folded_rows * zf);
    for (int64_t k = 0; k < loc_.s[3] * T; ++k) {
      std::copy_n(w_.row.begin() + k * nblock, x_stop - x_first_, factors_.begin() + first + plane * k);
    }
    return x_stop == x_end_;
  }

 private:
  // Coil-0 sensitivity index of candidate q of column x.
  int64_t voxel(const Candidates& ry, const Candidates& rz, int64_t q, int64_t x) const {
    const int64_t kzc = static_cast<int64_t>(rz.listed.size());
    return loc_.s[0] * loc_.s[1] * rz.index[q % kzc] + loc_.s[0] * ry.index[q / kzc] + x;
  }

  // Lists, per candidate, the columns where its coil-0 sensitivity is non-zero
  // and each column's place in that list. Returns the end of the columns to
  // solve: those up to the first index outside the maps, as one by one.
  int64_t place_candidates(const Candidates& ry, const Candidates& rz, int64_t T) {
    w_.points.resize(static_cast<std::size_t>(T));
    w_.coils.resize(static_cast<std::size_t>(T));
    w_.real_coils.resize(static_cast<std::size_t>(T));
    for (auto& p : w_.points) p.clear();
    w_.place.assign(static_cast<std::size_t>((x_end_ - x_first_) * T), -1);
    const int64_t sens_total = loc_.s[0] * loc_.s[1] * loc_.s[2] * loc_.s[3];
    for (int64_t x = x_first_; x < x_end_; ++x) {
      for (int64_t q = 0; q < T; ++q) {
        const int64_t v = voxel(ry, rz, q, x);
        if (v < 0 || v >= sens_total) {
          status_.fail();
          return x;
        }
        if (!(loc_.sens_re[v] == 0.0f)) {
          w_.place[(x - x_first_) * T + q] = static_cast<int64_t>(w_.points[q].size());
          w_.points[q].push_back(static_cast<float>(x));
        }
      }
    }
    return x_end_;
  }

  // The factors of pixel x of the current folded row, whose candidates have
  // been sampled: the solve over its valid candidates, zeros for the others.
  void solve_pixel(int64_t x, const Candidates& ry, const Candidates& rz, int64_t T) {
    const int64_t ncoils = loc_.s[3];
    const int64_t nblock = x_end_ - x_first_;
    const int64_t col = x - x_first_;
    const int64_t* place = w_.place.data() + col * T;
    w_.valid.clear();
    w_.voxel.clear();
    for (int64_t q = 0; q < T; ++q) {
      if (place[q] < 0) continue;
      w_.valid.push_back(q);
      w_.voxel.push_back(voxel(ry, rz, q, x));
    }
    const int64_t m = static_cast<int64_t>(w_.valid.size());
    if (m == 0) {
      for (int64_t k = 0; k < ncoils * T; ++k) w_.row[k * nblock + col] = Factor(0.0f, 0.0f);
      return;
    }
    w_.S.resize(ncoils, m);
    for (int64_t j = 0; j < m; ++j) {
      const int64_t q = w_.valid[j];
      const int64_t n = static_cast<int64_t>(w_.points[q].size());
      const int64_t p = place[q];
      for (int64_t coil = 0; coil < ncoils; ++coil) {
        w_.S(coil, j) = loc_.complex
                            ? std::complex<double>(w_.coils[q][coil * n + p].real(), w_.coils[q][coil * n + p].imag())
                            : std::complex<double>(w_.real_coils[q][coil * n + p], 0.0);
      }
    }
    solve();
    int64_t j = 0;
    for (int64_t q = 0; q < T; ++q) {
      const bool valid = j < m && w_.valid[j] == q;
      for (int64_t coil = 0; coil < ncoils; ++coil) {
        w_.row[(coil * T + q) * nblock + col] =
            valid ? Factor(static_cast<float>(w_.U(j, coil).real()), static_cast<float>(w_.U(j, coil).imag()))
                  : Factor(0.0f, 0.0f);
      }
      if (valid) ++j;
    }
  }

  // The regularised SENSE solve of the sensitivities S of the valid candidates:
  // U = (S^H Psi^-1 S + D)^-1 S^H Psi^-1, D the body-coil prior 1 / (beta^2 rho)
  // on the diagonal where the body magnitude beta is non-zero.
  void solve() {
    w_.SH = w_.S.adjoint();
    // Coefficient-wise products: these matrices are far too small for the
    // blocked kernels to pay off.
    if (loc_.white) {
      w_.M.noalias() = w_.SH.lazyProduct(w_.S);
    } else {
      w_.SHpsi.noalias() = w_.SH.lazyProduct(loc_.psi_inv);
      w_.M.noalias() = w_.SHpsi.lazyProduct(w_.S);
    }
    if (loc_.rho != 0.0) {
      const int64_t m = static_cast<int64_t>(w_.valid.size());
      for (int64_t j = 0; j < m; ++j) {
        const int64_t v = w_.voxel[j];
        const double beta = v < static_cast<int64_t>(loc_.body_mag.size()) ? loc_.body_mag[v] : 0.0;
        if (beta != 0.0) w_.M(j, j) += 1.0 / (std::pow(beta, 2.0) * loc_.rho);
      }
    }
    invert(w_.M, w_.lu, w_.Minv);
    w_.MinvSH.noalias() = w_.Minv.lazyProduct(w_.SH);
    if (loc_.white) {
      w_.U.swap(w_.MinvSH);
    } else {
      w_.U.noalias() = w_.MinvSH.lazyProduct(loc_.psi_inv);
    }
  }

  const Location& loc_;
  std::vector<Factor>& factors_;
  workers::WorkerStatus& status_;
  int64_t x_first_ = 0, x_end_ = 0;
  Scratch w_;
};

}  // namespace

int32_t KavrinObj::get_combination_factors(InPart sens_re, InPart sens_im, const Dims4& s, const Eigen::MatrixXcd& psi,
                                           const std::array<float, 3>& R, double rho,
                                           const std::vector<float>& body_mag, std::vector<Factor>& factors,
                                           const Dims4& c, OutSize out_size, EdgePair& row_pair,
                                           EdgePair& slice_pair) const {
  const kavrin::FoldGeometry g = kavrin::fold_geometry(R[1], R[2], s[1], s[2]);
  const int64_t nyf = g.folded_rows;
  const int64_t nzf = g.folded_slices;
  assert(static_cast<int64_t>(factors.size()) == s[0] * nyf * nzf * g.aliases() * s[3]);

  const std::vector<Candidates> rows = axis_candidates(nyf, c[1], out_size[1], s[1]);
  const std::vector<Candidates> slices = axis_candidates(nzf, c[2], out_size[2], s[2]);
  row_pair = edges(rows, nyf);
  slice_pair = edges(slices, nzf);

  const Eigen::MatrixXcd psi_inv = Eigen::PartialPivLU<Eigen::MatrixXcd>(psi).inverse();
  const CoilSampler sample(sens_re, sens_im, s);
  const Location loc{
      s, rows, slices, sample, sens_re, static_cast<bool>(sens_im), psi_inv, psi_inv.isIdentity(0.0), rho, body_mag, g};

  workers::WorkerStatus status;
#pragma omp parallel num_threads(team())
  {
    try {
      FactorWorker worker(loc, factors, status);
      bool going = true;
      for (int64_t yf = 0; yf < nyf && going; ++yf) {
        for (int64_t zf = 0; zf < nzf && going; ++zf) going = worker.solve_row(yf, zf);
      }
    } catch (...) {
      status.record_current_exception();
    }
  }
  return status.result();
}
