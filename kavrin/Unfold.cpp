#include <atomic>
#include <cassert>
#include <cmath>
#include <new>

#include "BasicMath.h"
#include "Interp3.h"
#include "KavrinObj.h"

using kavrin::EdgePair;
using kavrin::PartView;

namespace {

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
  std::vector<float> column;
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
  const std::vector<uint32_t> xisize = {static_cast<uint32_t>(npts), 1, 1, static_cast<uint32_t>(nvol)};
  const int64_t coil_volume = c[0] * c[1] * c[2];
  const int64_t coil_total = coil_volume * ncoils;
  const int64_t out_total = ox * oy * oz;
  const int64_t nfactors = static_cast<int64_t>(factors.size());

  std::atomic<int32_t> status{1};
  std::atomic<bool> out_of_memory{false};
  // A width other than the coil images' wraps columns into neighbouring output
  // rows, where two columns may meet: such calls run in column order on one thread.
#pragma omp parallel if (ox == c[0])
  {
    Scratch w;
    bool abandoned = false;
#pragma omp for schedule(static)
    for (int64_t x = 0; x < c[0]; ++x) {
      if (abandoned) continue;
      try {
        w.column.assign(static_cast<std::size_t>(npts), col_grid[x]);
        w.interp.resize(static_cast<std::size_t>(npts * nvol));
        Interp3::interp3<float, Factor>(nullptr, nullptr, nullptr, factors.data(), vsize, ypos.data(),
                                        w.column.data(), zpos.data(), xisize, Interp3::interp3_linear,
                                        w.interp.data());
        const int64_t gx = BasicMath::round<float, int64_t>(col_grid[x]);
        for (int64_t i = 0; i < c[1]; ++i) {
          const std::vector<int64_t>& rows = row_lists[i];
          const int64_t kyc = static_cast<int64_t>(rows.size());
          for (int64_t j = 0; j < c[2]; ++j) {
            const std::vector<int64_t>& slices = slice_lists[j];
            const int64_t kzc = static_cast<int64_t>(slices.size());
            const int64_t T = kyc * kzc;
            const int64_t k = i * c[2] + j;
            if (kyc > ky_max || kzc > kz_max) {
              status.store(-1);
              continue;
            }
            const int64_t g = base[k] + gx;
            w.valid.clear();
            for (int64_t q = 0; q < T; ++q) {
              const int64_t idx = g + q * plane;
              if (idx < 0 || idx >= nfactors) {
                status.store(-1);
                continue;
              }
              const Factor f = factors[idx];
              if (!(f.real() == 0.0f && f.imag() == 0.0f)) w.valid.push_back(q);
            }
            const int64_t m = static_cast<int64_t>(w.valid.size());
            if (m == 0) continue;
            const int64_t e0 = x + c[0] * i + c[0] * c[1] * j;
            if (e0 >= coil_total) {
              status.store(-1);
              continue;
            }
            w.W.resize(m, ncoils);
            w.v.resize(ncoils);
            for (int64_t coil = 0; coil < ncoils; ++coil) {
              for (int64_t r = 0; r < m; ++r) w.W(r, coil) = w.interp[(coil * T + w.valid[r]) * npts + k];
              const int64_t e = e0 + coil * coil_volume;
              w.v(coil) = Factor(coil_re[e], coil_im ? coil_im[e] : 0.0f);
            }
            w.u.noalias() = w.W * w.v;
            for (int64_t r = 0; r < m; ++r) {
              const int64_t q = w.valid[r];
              const int64_t e = x + ox * rows[q / kzc] + ox * oy * slices[q % kzc];
              if (e < 0 || e >= out_total) {
                status.store(-1);
                continue;
              }
              out_re[e] = w.u(r).real();
              out_im[e] = w.u(r).imag();
            }
          }
        }
      } catch (const std::bad_alloc&) {
        out_of_memory.store(true);
        abandoned = true;
      } catch (...) {
        status.store(-1);
        abandoned = true;
      }
    }
  }
  if (out_of_memory.load()) throw std::bad_alloc();
  return status.load();
}
