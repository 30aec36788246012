/*
 * Finds how many bytes the system can give and fits a team of workers into them, counting down
 * from the largest.
 */
#include "Memory.h"

#include <unistd.h>

#include <fstream>
#include <sstream>

namespace mexutil {

namespace {

constexpr double kBytesPerKiB = 1024.0;

}  // namespace

double mem_available(const std::string& meminfo) {
  std::istringstream lines(meminfo);
  std::string key;
  double kib = 0.0;
  std::string unit;
  for (std::string line; std::getline(lines, line);) {
    std::istringstream fields(line);
    // A line without a number in second place fails extraction and is skipped; "MemAvailable: 2048
    // kB" gives 2097152.
    if (fields >> key >> kib >> unit && key == "MemAvailable:" && unit == "kB") return kib * kBytesPerKiB;
  }
  return -1.0;
}

double available_memory() {
  std::ifstream file("/proc/meminfo");
  std::stringstream text;
  text << file.rdbuf();
  const double available = mem_available(text.str());
  // An unreadable file leaves the text empty, which parses to -1 and leads to the physical size
  // below.
  if (available >= 0.0) return available;
  return static_cast<double>(sysconf(_SC_PHYS_PAGES)) * static_cast<double>(sysconf(_SC_PAGESIZE));
}

int workers_within(double available, int max_workers, const std::function<double(int)>& need) {
  // Testing each size means need may vary in any way with the team.
  for (int team = max_workers; team >= 1; --team) {
    if (fits_in_memory(need(team), available)) return team;
  }
  return 0;
}

}  // namespace mexutil
