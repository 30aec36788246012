// The memory a call can take, and the one rule by which every plug-in judges
// what a caller's parameters size: its outputs and its working memory. Linux
// lets an allocation beyond that succeed and then ends the whole host session
// when the memory is touched, so such memory is refused before it is taken.
#pragma once

#include <functional>
#include <string>

namespace mexutil {

// Bytes the system can give now without reclaiming memory by force: the
// MemAvailable figure of /proc/meminfo, else the physical memory.
double available_memory();

// The MemAvailable figure of a /proc/meminfo text in bytes; negative when the
// text has no such line.
double mem_available(const std::string& meminfo);

// True when a need of bytes fits in available bytes.
inline bool fits_in_memory(double bytes, double available) { return bytes <= available; }

// The largest team of at most max_workers workers whose need(team) in bytes
// fits in available; 0 when not even one worker fits.
int workers_within(double available, int max_workers, const std::function<double(int)>& need);

}  // namespace mexutil
