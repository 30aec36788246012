// The two mode handlers of the homodyne plug-in. Each takes the entry's
// arguments unchanged: prhs[0] is still the mode string.
#pragma once

#include "mex.h"

// "filter": [centre] = homodyne('filter', Data, kxRange, kyRange, kzRange).
void ApplyHomodyneFilter(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]);

// "multiply": homodyne('multiply', Data, LowRes).
void AddLowResPhase(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]);
