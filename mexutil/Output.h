// Creation of the numeric arrays a plug-in returns.
#pragma once

#include <vector>

#include "mex.h"

namespace mexutil {

// Raises "Out of memory." when bytes, memory that a caller's parameters size
// (outputs and working memory of one call together), exceed what the system
// can give (Memory.h). Call before any of it is taken.
void refuse_beyond_memory(double bytes);

// Bytes of a numeric array of the given dimensions, class and complexity.
double output_bytes(const std::vector<mwSize>& dims, mxClassID cls, mxComplexity complexity);

// What the plug-in writes into a new output: only part of it (the rest must
// read zero), or every element.
enum class Fill { Zeros, Overwritten };

// A new numeric output of the given dimensions, class and complexity, zero-filled
// unless fill is Overwritten. Under Octave the array is Octave's own (through
// mexCallMATLAB), so it returns without the host's copy and keeps its complexity;
// write it through mxGetData only, never resize or convert it. Call outside any
// parallel region and outside run_guarded; fails with "Out of memory." when the
// array exceeds what the system can give (Memory.h) or the host cannot make it.
mxArray* create_output(const std::vector<mwSize>& dims, mxClassID cls, mxComplexity complexity,
                       Fill fill = Fill::Zeros);

}  // namespace mexutil
