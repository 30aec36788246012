// Interleaved complex storage seen as one array of (re, im) pairs. Loops that
// write both parts through this one base pointer vectorise: through two views
// the parts' address ranges interleave, so the compiler's run-time overlap
// check fails and the scalar loop runs.
#pragma once

#include "Strided.h"

// The base of the pairs when re and im are the two parts of one interleaved
// array, else null.
template <class View>
auto pair_base(View re, View im) -> decltype(re.p) {
  return one_interleaved(re, im) ? re.p : nullptr;
}
