// The contiguous share of n loop items that OpenMP's static schedule gives the
// calling worker: n / t items each, the first n % t workers one more.
#pragma once

#include <cstdint>
#include <utility>

#include <omp.h>

namespace kavrin {

inline std::pair<int64_t, int64_t> worker_block(int64_t n) {
  const int64_t t = omp_get_num_threads();
  const int64_t id = omp_get_thread_num();
  const int64_t size = n / t;
  const int64_t extra = n % t;
  const int64_t first = id * size + (id < extra ? id : extra);
  return {first, first + size + (id < extra ? 1 : 0)};
}

}  // namespace kavrin
