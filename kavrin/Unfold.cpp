#include <algorithm>
#include <cassert>
#include <cmath>

#include "BasicMath.h"
#include "Interp3.h"
#include "KavrinObj.h"
#include "WorkerBlock.h"

using kavrin::EdgePair;
using Factor = KavrinObj::Factor;
using InPart = KavrinObj::InPart;

namespace {

// Columns interpolated together: the points of neighbouring columns read the
// same memory lines of the factor maps (8 factors to a 64-byte line), and the
// interpolated factors of a run (32 volumes of 64 columns: 16 KiB) stay in the
// first-level cache.
constexpr int64_t kColumnRun = 64;

bool is_set(float v) { return !(v == kavrin::kNoEdge); }

// v truncated toward zero, kept in double so that a NaN compares false.
double whole(float v) { return std::trunc(static_cast<double>(v)); }

// Alias lists of every folded position of an axis of N output points on n.
std::vector<std::vector<int64_t>> alias_lists(int64_t N, int64_t n) {
  std::vector<std::vector<int64_t>> lists(static_cast<std::size_t>(n));
  for (int64_t f = 0; f < n; ++f) lists[f] = kavrin::get_unfolded_positions(N, n, f);
  return lists;
}

// What every worker of one image reads: the coil image, the factor maps and
// where each coil point samples them, and the output image.
struct Image {
  InPart coil_re, coil_im;
  const KavrinObj::Dims4& c;
  const std::vector<Factor>& factors;
  KavrinObj::OutPart out_re, out_im;
  int64_t ox = 0, oy = 0, oz = 0;
  int64_t ky_max = 0, kz_max = 0;
  std::vector<uint32_t> factor_dims{};
  int64_t plane = 0;  // elements of one factor volume
  // Factor-grid positions of the coil points: the column of each coil column,
  // rounded in gx; the folded row and slice of point k = i * c2 + j (coil row
  // i, slice j), and the rounded offset of that row and slice in base.
  std::vector<float> col_grid{};
  std::vector<int64_t> gx{};
  std::vector<float> ypos{}, zpos{};
  std::vector<int64_t> base{};
  std::vector<std::vector<int64_t>> row_lists{}, slice_lists{};
};

// Working arrays of one worker, kept across columns.
struct Scratch {
  // The run's columns with at least one valid candidate at the current point,
  // and the valid candidates of the p-th of them at valid[first[p]] up to
  // valid[first[p + 1]].
  std::vector<int64_t> columns, valid, first;
  // interp3's coordinates of the run's points on the factor maps: the folded
  // row (interp3's x, along the maps' second dimension), the column (its y,
  // along the first) and the folded slice.
  std::vector<float> fold_row, column, fold_slice;
  std::vector<Factor> interp;
  Eigen::MatrixXcf W;
  Eigen::VectorXcf v, u;
};

// One worker's share of the unfolding: the columns of its static block, in runs.
class UnfoldWorker {
 public:
  UnfoldWorker(const Image& im, workers::WorkerStatus& status) : im_(im), status_(status) {}

  // Unfolds coil row i and slice j of columns [x0, x1). The points of a run of
  // neighbouring columns share their memory lines in the factor maps, so each
  // point is interpolated for the whole run at once; every value is
  // independent of the others, so the order changes none of them.
  void unfold_point(int64_t x0, int64_t x1, int64_t i, int64_t j) {
    const int64_t kyc = static_cast<int64_t>(im_.row_lists[i].size());
    const int64_t kzc = static_cast<int64_t>(im_.slice_lists[j].size());
    if (kyc > im_.ky_max || kzc > im_.kz_max) {
      status_.fail();
      return;
    }
    const int64_t T = kyc * kzc;
    const int64_t k = i * im_.c[2] + j;
    select_columns(x0, x1, i, j, k, T);
    const int64_t n = static_cast<int64_t>(w_.columns.size());
    if (n == 0) return;
    interpolate(k, T);
    for (int64_t p = 0; p < n; ++p) unfold_column(p, i, j, T);
  }

 private:
  // Appends to w.valid the candidates q of column x at point k whose stored
  // coil-0 factor at the rounded position is non-zero.
  void find_valid(int64_t x, int64_t k, int64_t T) {
    const int64_t g = im_.base[k] + im_.gx[x];
    const int64_t nfactors = static_cast<int64_t>(im_.factors.size());
    for (int64_t q = 0; q < T; ++q) {
      const int64_t idx = g + q * im_.plane;
      if (idx < 0 || idx >= nfactors) {
        status_.fail();
        continue;
      }
      const Factor f = im_.factors[idx];
      if (!(f.real() == 0.0f && f.imag() == 0.0f)) w_.valid.push_back(q);
    }
  }

  // Coil index of column x, coil row i, slice j of coil 0.
  int64_t coil_index(int64_t x, int64_t i, int64_t j) const { return x + im_.c[0] * i + im_.c[0] * im_.c[1] * j; }

  // Columns of [x0, x1) with at least one valid candidate, and those candidates.
  void select_columns(int64_t x0, int64_t x1, int64_t i, int64_t j, int64_t k, int64_t T) {
    const int64_t coil_total = im_.c[0] * im_.c[1] * im_.c[2] * im_.c[3];
    w_.columns.clear();
    w_.valid.clear();
    w_.first.assign(1, 0);
    for (int64_t x = x0; x < x1; ++x) {
      find_valid(x, k, T);
      const std::size_t found = w_.valid.size() - static_cast<std::size_t>(w_.first.back());
      const bool inside = coil_index(x, i, j) < coil_total;
      if (found > 0 && !inside) status_.fail();
      if (found == 0 || !inside) {
        w_.valid.resize(static_cast<std::size_t>(w_.first.back()));
        continue;
      }
      w_.columns.push_back(x);
      w_.first.push_back(static_cast<int64_t>(w_.valid.size()));
    }
  }

  // The factors of every selected column at point k; only the volumes
  // c * T + q, q < T, are ever read back.
  void interpolate(int64_t k, int64_t T) {
    const int64_t n = static_cast<int64_t>(w_.columns.size());
    const int64_t nv = T * im_.c[3];
    w_.fold_row.assign(static_cast<std::size_t>(n), im_.ypos[k]);
    w_.fold_slice.assign(static_cast<std::size_t>(n), im_.zpos[k]);
    w_.column.resize(static_cast<std::size_t>(n));
    for (int64_t p = 0; p < n; ++p) w_.column[p] = im_.col_grid[w_.columns[p]];
    w_.interp.resize(static_cast<std::size_t>(n * nv));
    Interp3::interp3<float, Factor>(nullptr, nullptr, nullptr, im_.factors.data(), im_.factor_dims, w_.fold_row.data(),
                                    w_.column.data(), w_.fold_slice.data(),
                                    {static_cast<uint32_t>(n), 1, 1, static_cast<uint32_t>(nv)},
                                    Interp3::interp3_linear, w_.interp.data());
  }

  // The unfolded values of the p-th selected column: its interpolated factors
  // times its coil values, written to the output rows and slices of its valid
  // candidates.
  void unfold_column(int64_t p, int64_t i, int64_t j, int64_t T) {
    const int64_t n = static_cast<int64_t>(w_.columns.size());
    const int64_t ncoils = im_.c[3];
    const int64_t coil_volume = im_.c[0] * im_.c[1] * im_.c[2];
    const int64_t x = w_.columns[p];
    const int64_t* valid = w_.valid.data() + w_.first[p];
    const int64_t m = w_.first[p + 1] - w_.first[p];
    const int64_t e0 = coil_index(x, i, j);
    w_.W.resize(m, ncoils);
    w_.v.resize(ncoils);
    for (int64_t coil = 0; coil < ncoils; ++coil) {
      for (int64_t r = 0; r < m; ++r) w_.W(r, coil) = w_.interp[(coil * T + valid[r]) * n + p];
      const int64_t e = e0 + coil * coil_volume;
      w_.v(coil) = Factor(im_.coil_re[e], im_.coil_im ? im_.coil_im[e] : 0.0f);
    }
    w_.u.noalias() = w_.W * w_.v;
    const std::vector<int64_t>& rows = im_.row_lists[i];
    const std::vector<int64_t>& slices = im_.slice_lists[j];
    const int64_t kzc = static_cast<int64_t>(slices.size());
    const int64_t out_total = im_.ox * im_.oy * im_.oz;
    for (int64_t r = 0; r < m; ++r) {
      const int64_t q = valid[r];
      const int64_t e = x + im_.ox * rows[q / kzc] + im_.ox * im_.oy * slices[q % kzc];
      if (e < 0 || e >= out_total) {
        status_.fail();
        continue;
      }
      im_.out_re[e] = w_.u(r).real();
      im_.out_im[e] = w_.u(r).imag();
    }
  }

  const Image& im_;
  workers::WorkerStatus& status_;
  Scratch w_;
};

}  // namespace

// The alias set changes between coil rows P.first, P.first + 1 (P.second, P.second + 1)
// and factor rows Q.first, Q.first + 1 (Q.second, Q.second + 1): each coil row keeps
// a factor position on its own side of an edge, so no interpolation mixes two alias sets.
double KavrinObj::pos2interpolate(double pos, int32_t i, const EdgePair& P, const EdgePair& Q) const {
  const bool low = is_set(P.first) && is_set(Q.first);
  const bool high = is_set(P.second) && is_set(Q.second);
  const double di = i;
  if (low && di == whole(P.first)) return Q.first;
  if (high && di == whole(P.second + 1.0f)) return Q.second + 1.0f;
  if (low && di < whole(P.first) && pos > whole(Q.first)) return Q.first;
  if (high && di > whole(P.second) && pos < whole(Q.second + 1.0f)) return Q.second + 1.0f;
  if (low && di == whole(P.first + 1.0f)) return Q.first + 1.0f;
  if (high && di == whole(P.second)) return Q.second;
  if (low && di > whole(P.first) && pos < whole(Q.first + 1.0f)) return Q.first + 1.0f;
  if (high && di < whole(P.second) && pos > whole(Q.second)) return Q.second;
  return pos;
}

int32_t KavrinObj::unfold(InPart coil_re, InPart coil_im, const Dims4& c, const std::vector<Factor>& factors,
                          const Dims4& F, const Dims4& s, OutSize out_size, const EdgePair& row_pair,
                          const EdgePair& slice_pair, OutPart out_re, OutPart out_im) const {
  Image im{coil_re, coil_im, c, factors, out_re, out_im};
  im.ox = out_size[0];
  im.oy = out_size[1];
  im.oz = out_size[2];
  im.ky_max = static_cast<int64_t>(std::ceil(static_cast<float>(im.oy) / static_cast<float>(c[1])));
  im.kz_max = static_cast<int64_t>(std::ceil(static_cast<float>(im.oz) / static_cast<float>(c[2])));
  // The interpolation reads ky_max x kz_max x c3 factor volumes; the buffer must hold them.
  if (im.ky_max * im.kz_max * c[3] > F[3]) return -1;

  const int64_t nyf = F[1];
  const int64_t nzf = F[2];
  im.factor_dims = {static_cast<uint32_t>(F[0]), static_cast<uint32_t>(F[1]), static_cast<uint32_t>(F[2]),
                    static_cast<uint32_t>(F[3])};
  im.plane = F[0] * F[1] * F[2];
  im.col_grid = kavrin::even_grid(c[0], static_cast<float>(s[0] - 1), 0.0f);
  im.gx.resize(static_cast<std::size_t>(c[0]));
  for (int64_t x = 0; x < c[0]; ++x) im.gx[x] = BasicMath::round<float, int64_t>(im.col_grid[x]);
  im.row_lists = alias_lists(im.oy, c[1]);
  im.slice_lists = alias_lists(im.oz, c[2]);

  const std::vector<float> row_grid = kavrin::even_grid(c[1], static_cast<float>(nyf - 1), 0.0f);
  const std::vector<float> slice_grid = kavrin::even_grid(c[2], static_cast<float>(nzf - 1), 0.0f);
  const EdgePair Py = kavrin::get_compartments(im.oy, c[1]);
  const EdgePair Pz = kavrin::get_compartments(im.oz, c[2]);
  const std::size_t npts = static_cast<std::size_t>(c[1] * c[2]);
  im.ypos.resize(npts);
  im.zpos.resize(npts);
  im.base.resize(npts);
  for (int64_t i = 0; i < c[1]; ++i) {
    for (int64_t j = 0; j < c[2]; ++j) {
      const int64_t k = i * c[2] + j;
      im.ypos[k] =
          std::max(0.0f, static_cast<float>(pos2interpolate(row_grid[i], static_cast<int32_t>(i), Py, row_pair)));
      im.zpos[k] =
          std::max(0.0f, static_cast<float>(pos2interpolate(slice_grid[j], static_cast<int32_t>(j), Pz, slice_pair)));
      im.base[k] = BasicMath::round<float, int64_t>(im.zpos[k]) * F[0] * nyf +
                   BasicMath::round<float, int64_t>(im.ypos[k]) * F[0];
    }
  }

  workers::WorkerStatus status;
  // A width other than the coil images' wraps columns into neighbouring output
  // rows, where two columns may meet: such calls run in column order on one
  // thread, one column at a time.
  const bool parallel = im.ox == c[0];
  const int64_t run = parallel ? kColumnRun : 1;
#pragma omp parallel if (parallel) num_threads(team())
  {
    try {
      UnfoldWorker worker(im, status);
      const auto [x_first, x_end] = workers::worker_block(c[0]);
      for (int64_t x0 = x_first; x0 < x_end; x0 += run) {
        const int64_t x1 = std::min(x0 + run, x_end);
        for (int64_t i = 0; i < c[1]; ++i) {
          for (int64_t j = 0; j < c[2]; ++j) worker.unfold_point(x0, x1, i, j);
        }
      }
    } catch (...) {
      status.record_current_exception();
    }
  }
  return status.result();
}
