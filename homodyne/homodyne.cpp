// homodyne(mode, ...): "filter" weights partial-Fourier k-space in place and
// returns its symmetric centre; "multiply" removes a low-resolution phase in
// place. Any other mode text does nothing, and has no output to give.
#include <cstring>
#include <vector>

#include "handlers.h"
#include "mexutil.h"

void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  if (nrhs < 1 || !mxIsChar(prhs[0])) {
    mexutil::fail("The first input must be a string describing the functionality.");
  }
  const int32_t length = static_cast<int32_t>(mxGetM(prhs[0]) * mxGetN(prhs[0]));
  std::vector<char> mode(static_cast<std::size_t>(length) + 1, '\0');
  if (mxGetString(prhs[0], mode.data(), mode.size()) != 0) {
    mexWarnMsgTxt("Not enough space. String is truncated.");
  }
  const bool filter = std::strcmp(mode.data(), "filter") == 0;
  const bool multiply = std::strcmp(mode.data(), "multiply") == 0;
  if (filter) ApplyHomodyneFilter(nlhs, plhs, nrhs, prhs);
  if (multiply) AddLowResPhase(nlhs, plhs, nrhs, prhs);
  if (!filter && !multiply && nlhs > 0) {
    mexutil::fail("The mode is neither filter nor multiply; its output is undefined.");
  }
}
