// Geometry of a centred SENSE fold: which output rows (or slices) land on a
// folded position, where the set of aliases changes, and the evenly spaced grids
// that map one resolution onto another. All positions are 0-based.
#pragma once

#include <cstdint>
#include <vector>

namespace kavrin {

// Value marking an absent entry of an edge or compartment pair.
constexpr float kNoEdge = -1.0f;

// An edge pair or compartment pair: two positions, kNoEdge when absent.
struct EdgePair {
  float first = kNoEdge;
  float second = kNoEdge;
};

// Sizes shared by the factor solve and the unfolding: the folded factor grid
// (ny' x nz' at the sensitivity resolution) and the alias counts per axis, from
// the reduction factors in single precision like the rest of the fold.
struct FoldGeometry {
  int64_t folded_rows = 0;    // ny' = ceil(s1 / Ry)
  int64_t folded_slices = 0;  // nz' = ceil(s2 / Rz)
  int64_t ky = 0;             // ceil(Ry): alias candidates along y at most
  int64_t kz = 0;             // ceil(Rz)
  int64_t aliases() const { return ky * kz; }
};

// Geometry for reduction factors ry, rz (positive) and sensitivity rows s1 and
// slices s2.
FoldGeometry fold_geometry(float ry, float rz, int64_t s1, int64_t s2);

// Reduction factor of an axis: n folded points of N output points.
inline float reduction(int64_t N, int64_t n) { return static_cast<float>(N) / static_cast<float>(n); }

// n values evenly spaced from 0 to end (the last exactly end); a grid of one
// point holds single_value.
std::vector<float> even_grid(int64_t n, float end, float single_value);

// Output positions (below N) that fold onto folded position f when N positions
// fold onto n: first those below p = f + ceil((N - n) / 2), descending by n, then
// p and upwards by n. Negative positions are never listed.
std::vector<int64_t> get_unfolded_positions(int64_t N, int64_t n, int64_t f);

// The compartment pair of an axis of N output points folded onto n points:
// the folded position just before the one output row 0 folds onto, and the one
// the last output row folds onto; kNoEdge where the fold has no such edge.
EdgePair get_compartments(int64_t N, int64_t n);

// True when two consecutive alias position lists differ in length, or some
// position jumps by more than n / 2: the set of aliases wraps there.
bool find_edges(const std::vector<float>& current, const std::vector<float>& previous, int64_t n);

}  // namespace kavrin
