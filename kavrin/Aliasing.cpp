/*
 * Does the index arithmetic of a centred fold, in which N output positions wrap onto n folded
 * ones. The position lists and the compartment pair rest on the same centre shift, ceil((N - n) /
 * 2), so a change to it in one must be matched in the other. No state is kept between calls.
 */
#include "Aliasing.h"

#include <cassert>
#include <cmath>
#include <utility>

namespace kavrin {

FoldGeometry fold_geometry(float ry, float rz, int64_t s1, int64_t s2) {
  assert(ry > 0 && rz > 0);
  FoldGeometry g;
  g.folded_rows = static_cast<int64_t>(std::ceil(static_cast<float>(s1) / ry));
  g.folded_slices = static_cast<int64_t>(std::ceil(static_cast<float>(s2) / rz));
  g.ky = static_cast<int64_t>(std::ceil(ry));
  g.kz = static_cast<int64_t>(std::ceil(rz));
  return g;
}

std::vector<float> even_grid(int64_t n, float end, float single_value) {
  if (n <= 0) return {};
  if (n == 1) return {single_value};
  std::vector<float> g(static_cast<std::size_t>(n));
  const float step = end / static_cast<float>(n - 1);
  for (int64_t i = 0; i + 1 < n; ++i) g[i] = static_cast<float>(i) * step;
  // Set directly, since (n - 1) * step may round to a value beside end.
  g[n - 1] = end;
  return g;
}

std::vector<int64_t> get_unfolded_positions(int64_t N, int64_t n, int64_t f) {
  assert(n > 0);
  const float shift = std::ceil((static_cast<float>(N) - static_cast<float>(n)) * 0.5f);
  // With N = 8 and n = 4 the shift is 2, so f = 3 gives p = 5 and the list 1, 5.
  const int64_t p = static_cast<int64_t>(static_cast<double>(f) + static_cast<double>(shift));
  std::vector<int64_t> list;
  for (int64_t q = p - n; q >= 0; q -= n) list.push_back(q);
  // A fold onto more points than the output has (n > N) can shift p below 0.
  int64_t q = p;
  // Adds the fewest whole periods that reach 0 or above: q = -5 with n = 4 gains 8 and becomes 3.
  if (q < 0) q += ((-q + n - 1) / n) * n;
  for (; q < N; q += n) list.push_back(q);
  return list;
}

EdgePair get_compartments(int64_t N, int64_t n) {
  assert(n > 0);
  const float fN = static_cast<float>(N);
  const float fn = static_cast<float>(n);
  const int64_t c = static_cast<int64_t>(std::ceil(static_cast<double>(fN - fn) * 0.5));
  const float e = static_cast<float>(c) + 1.0f;
  // For N = 6, n = 4: c = 1, first = 3 and last = 0, which give 2 and 0, sorted to (0, 2).
  const int64_t first = static_cast<int64_t>(std::ceil((e - 1.0f) / fn)) * n - c;
  const int64_t last = N - 1 + static_cast<int64_t>(std::ceil((e - fN) / fn)) * n - c;
  EdgePair P;
  P.first = first == 0 ? kNoEdge : static_cast<float>(first - 1);
  P.second = last == N - 1 ? kNoEdge : static_cast<float>(last);
  if (P.first > P.second) std::swap(P.first, P.second);
  // A single shared edge is kept in second only: N = 8, n = 4 gives 1 twice, hence (-1, 1).
  if (P.first == P.second) P.first = kNoEdge;
  return P;
}

bool find_edges(const std::vector<float>& current, const std::vector<float>& previous, int64_t n) {
  // Also keeps previous[k] below within range.
  if (current.size() != previous.size()) return true;
  const float jump = static_cast<float>(n / 2);
  for (std::size_t k = 0; k < current.size(); ++k) {
    if (std::fabs(current[k] - previous[k]) > jump) return true;
  }
  return false;
}

}  // namespace kavrin
