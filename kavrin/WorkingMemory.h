// The memory a reconstruction holds at its peak, judged before any of it is
// taken: the alias count, which the output size sets, squares the matrices of
// every worker's solve.
#pragma once

#include <cstdint>

#include "Aliasing.h"
#include "KavrinObj.h"

namespace kavrin {

// Bytes held at once by a team of workers while the factors of one location
// are solved, or one image is unfolded, whichever is more: the output of
// out_elements complex values, the factor buffer, and each worker's matrices
// and buffers for the largest solve (every one of the g.aliases() candidates
// valid). s: the sensitivity maps' dimensions.
double recon_memory(const FoldGeometry& g, const Dims13& s, double out_elements, int workers);

}  // namespace kavrin
