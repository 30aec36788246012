// What the workers of one parallel region share: the contiguous share of the
// loop each takes, and the failure state they report through.
#pragma once

#include <atomic>
#include <cstdint>
#include <new>
#include <utility>

#include <omp.h>

namespace workers {

// The share of n loop items that OpenMP's static schedule gives the calling
// worker: n / t items each, the first n % t workers one more.
inline std::pair<int64_t, int64_t> worker_block(int64_t n) {
  const int64_t t = omp_get_num_threads();
  const int64_t id = omp_get_thread_num();
  const int64_t size = n / t;
  const int64_t extra = n % t;
  const int64_t first = id * size + (id < extra ? id : extra);
  return {first, first + size + (id < extra ? 1 : 0)};
}

// A status that workers only ever lower to -1, and an allocation failure that
// is carried out of the region to the calling thread instead of leaving a worker.
class WorkerStatus {
 public:
  void fail() { status_.store(-1); }

  // Records the exception being handled; call from a catch (...) in a worker.
  void record_current_exception() {
    try {
      throw;
    } catch (const std::bad_alloc&) {
      out_of_memory_.store(true);
    } catch (...) {
      fail();
    }
  }

  // After the region: rethrows an allocation failure, else the status.
  int32_t result() const {
    if (out_of_memory_.load()) throw std::bad_alloc();
    return status_.load();
  }

 private:
  std::atomic<int32_t> status_{1};
  std::atomic<bool> out_of_memory_{false};
};

}  // namespace workers
