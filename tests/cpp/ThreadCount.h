// Sets the OpenMP thread count for one scope and restores it on leaving, also
// when an assertion ends the test early.
#pragma once

#include <omp.h>

class ThreadCount {
 public:
  explicit ThreadCount(int threads) : saved_(omp_get_max_threads()) { omp_set_num_threads(threads); }
  ~ThreadCount() { omp_set_num_threads(saved_); }
  ThreadCount(const ThreadCount&) = delete;
  ThreadCount& operator=(const ThreadCount&) = delete;

  // Threads for a "many threads" run: the machine's, and at least four.
  static int many() { return omp_get_num_procs() > 4 ? omp_get_num_procs() : 4; }

 private:
  int saved_;
};
