#include <algorithm>
#include <cassert>
#include <cmath>

#include "BasicMath.h"
#include "Interp3.h"
#include "KavrinObj.h"
#include "WorkerBlock.h"

using kavrin::EdgePair;
using kavrin::PartView;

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

// Working arrays of one worker, kept across columns.
struct Scratch {
  std::vector<int64_t> columns;
  std::vector<float> xi, yi, zi;
  std::vector<KavrinObj::Factor> interp;
  std::vector<int64_t> valid;
  Eigen::MatrixXcf W;
  Eigen::VectorXcf v, u;
};

}  // namespace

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

int32_t KavrinObj::unfold(PartView coil_re, PartView coil_im, const Dims4& c, const std::vector<Factor>& factors,
                          const Dims4& F, const Dims4& s, OutSize out_size, const EdgePair& row_pair,
                          const EdgePair& slice_pair, OutPart out_re, OutPart out_im) const {
  const int64_t ox = out_size[0];
  const int64_t oy = out_size[1];
  const int64_t oz = out_size[2];
  const int64_t ky_max = static_cast<int64_t>(std::ceil(static_cast<float>(oy) / static_cast<float>(c[1])));
  const int64_t kz_max = static_cast<int64_t>(std::ceil(static_cast<float>(oz) / static_cast<float>(c[2])));
  const int64_t ncoils = c[3];
  const int64_t nvol = ky_max * kz_max * ncoils;
  // The interpolation reads nvol factor volumes; the buffer must hold them.
  if (nvol > F[3]) return -1;

  const int64_t nyf = F[1];
  const int64_t nzf = F[2];
  const int64_t plane = F[0] * F[1] * F[2];
  const std::vector<float> col_grid = kavrin::even_grid(c[0], static_cast<float>(s[0] - 1), 0.0f);
  const std::vector<float> row_grid = kavrin::even_grid(c[1], static_cast<float>(nyf - 1), 0.0f);
  const std::vector<float> slice_grid = kavrin::even_grid(c[2], static_cast<float>(nzf - 1), 0.0f);
  const EdgePair Py = kavrin::get_compartments(oy, c[1]);
  const EdgePair Pz = kavrin::get_compartments(oz, c[2]);

  const int64_t npts = c[1] * c[2];
  std::vector<float> ypos(static_cast<std::size_t>(npts));
  std::vector<float> zpos(static_cast<std::size_t>(npts));
  std::vector<int64_t> base(static_cast<std::size_t>(npts));
  for (int64_t i = 0; i < c[1]; ++i) {
    for (int64_t j = 0; j < c[2]; ++j) {
      const int64_t k = i * c[2] + j;
      ypos[k] = std::max(0.0f, static_cast<float>(pos2interpolate(row_grid[i], static_cast<int32_t>(i), Py, row_pair)));
      zpos[k] =
          std::max(0.0f, static_cast<float>(pos2interpolate(slice_grid[j], static_cast<int32_t>(j), Pz, slice_pair)));
      base[k] = BasicMath::round<float, int64_t>(zpos[k]) * F[0] * nyf + BasicMath::round<float, int64_t>(ypos[k]) * F[0];
    }
  }
  const std::vector<std::vector<int64_t>> row_lists = alias_lists(oy, c[1]);
  const std::vector<std::vector<int64_t>> slice_lists = alias_lists(oz, c[2]);

  const std::vector<uint32_t> vsize = {static_cast<uint32_t>(F[0]), static_cast<uint32_t>(F[1]),
                                       static_cast<uint32_t>(F[2]), static_cast<uint32_t>(F[3])};
  const int64_t coil_volume = c[0] * c[1] * c[2];
  const int64_t coil_total = coil_volume * ncoils;
  const int64_t out_total = ox * oy * oz;
  const int64_t nfactors = static_cast<int64_t>(factors.size());
  std::vector<int64_t> gx(static_cast<std::size_t>(c[0]));
  for (int64_t x = 0; x < c[0]; ++x) gx[x] = BasicMath::round<float, int64_t>(col_grid[x]);

  kavrin::WorkerStatus status;
  // A width other than the coil images' wraps columns into neighbouring output
  // rows, where two columns may meet: such calls run in column order on one thread.
  const bool parallel = ox == c[0];
#pragma omp parallel if (parallel)
  {
    Scratch w;
    const auto [x_first, x_end] = kavrin::worker_block(c[0]);
    // Candidate q of column x and point k is valid when its stored coil-0 factor
    // at the rounded position is non-zero; fills w.valid.
    auto find_valid = [&](int64_t x, int64_t k, int64_t T) {
      w.valid.clear();
      const int64_t g = base[k] + gx[x];
      for (int64_t q = 0; q < T; ++q) {
        const int64_t idx = g + q * plane;
        if (idx < 0 || idx >= nfactors) {
          status.fail();
          continue;
        }
        const Factor f = factors[idx];
        if (!(f.real() == 0.0f && f.imag() == 0.0f)) w.valid.push_back(q);
      }
    };
    // The points of a run of neighbouring columns share their memory lines in
    // the factor maps, so each point is interpolated for the whole run at once;
    // every value is independent of the others, so the order changes none of
    // them. Column order is kept where columns may meet.
    const int64_t run = parallel ? kColumnRun : 1;
    try {
      for (int64_t x0 = x_first; x0 < x_end; x0 += run) {
        const int64_t x1 = std::min(x0 + run, x_end);
        for (int64_t i = 0; i < c[1]; ++i) {
          const std::vector<int64_t>& rows = row_lists[i];
          const int64_t kyc = static_cast<int64_t>(rows.size());
          for (int64_t j = 0; j < c[2]; ++j) {
            const std::vector<int64_t>& slices = slice_lists[j];
            const int64_t kzc = static_cast<int64_t>(slices.size());
            const int64_t T = kyc * kzc;
            const int64_t k = i * c[2] + j;
            if (kyc > ky_max || kzc > kz_max) {
              status.fail();
              continue;
            }
            // Columns with at least one valid candidate, and their coil index.
            w.columns.clear();
            for (int64_t x = x0; x < x1; ++x) {
              find_valid(x, k, T);
              if (w.valid.empty()) continue;
              const int64_t e0 = x + c[0] * i + c[0] * c[1] * j;
              if (e0 >= coil_total) {
                status.fail();
                continue;
              }
              w.columns.push_back(x);
            }
            const int64_t n = static_cast<int64_t>(w.columns.size());
            if (n == 0) continue;
            // Only the volumes c * T + q, q < T, are ever read back.
            const int64_t nv = T * ncoils;
            w.xi.assign(static_cast<std::size_t>(n), ypos[k]);
            w.zi.assign(static_cast<std::size_t>(n), zpos[k]);
            w.yi.resize(static_cast<std::size_t>(n));
            for (int64_t p = 0; p < n; ++p) w.yi[p] = col_grid[w.columns[p]];
            w.interp.resize(static_cast<std::size_t>(n * nv));
            Interp3::interp3<float, Factor>(nullptr, nullptr, nullptr, factors.data(), vsize, w.xi.data(),
                                            w.yi.data(), w.zi.data(),
                                            {static_cast<uint32_t>(n), 1, 1, static_cast<uint32_t>(nv)},
                                            Interp3::interp3_linear, w.interp.data());
            for (int64_t p = 0; p < n; ++p) {
              const int64_t x = w.columns[p];
              find_valid(x, k, T);
              const int64_t m = static_cast<int64_t>(w.valid.size());
              const int64_t e0 = x + c[0] * i + c[0] * c[1] * j;
              w.W.resize(m, ncoils);
              w.v.resize(ncoils);
              for (int64_t coil = 0; coil < ncoils; ++coil) {
                for (int64_t r = 0; r < m; ++r) w.W(r, coil) = w.interp[(coil * T + w.valid[r]) * n + p];
                const int64_t e = e0 + coil * coil_volume;
                w.v(coil) = Factor(coil_re[e], coil_im ? coil_im[e] : 0.0f);
              }
              w.u.noalias() = w.W * w.v;
              for (int64_t r = 0; r < m; ++r) {
                const int64_t q = w.valid[r];
                const int64_t e = x + ox * rows[q / kzc] + ox * oy * slices[q % kzc];
                if (e < 0 || e >= out_total) {
                  status.fail();
                  continue;
                }
                out_re[e] = w.u(r).real();
                out_im[e] = w.u(r).imag();
              }
            }
          }
        }
      }
    } catch (...) {
      status.record_current_exception();
    }
  }
  return status.result();
}
