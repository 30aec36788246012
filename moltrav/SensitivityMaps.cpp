/*
 * Turns each coil image into a sensitivity map by dividing it by its matching body-coil image
 * wherever a signal mask allows. The cutoff is an input of the run, so global_mask_cutoff has to
 * be evaluated first for the modes that search whole arrays. compute_sensitivity_maps then splits
 * the images among threads, pairs each with a body-coil image through get_cur_bodycoil_image, and
 * lets process_image load, mask, divide, extrapolate, smooth and store it. Threads share the
 * inputs and the output but own their Workspace.
 */
#include "SensitivityMaps.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cmath>
#include <vector>

#include "Complex.h"
#include "Extrapolate.h"
#include "PlaneFit.h"
#include "SignalMask.h"
#include "WorkerBlock.h"

namespace {

// Mask modes: which image (body coil or coil) the mask thresholds and whether
// the cutoff is searched over the whole array first.
constexpr int32_t kMaskBodyGlobal = 1;
constexpr int32_t kMaskCoilGlobal = 2;
// No search: global_mask_cutoff gives 0, so the mask keeps pixels with a body-coil magnitude above
// 0. An unlisted mode also gets 0 but thresholds the coil image.
constexpr int32_t kMaskBodyPositive = 3;

// Entry of the coil dimension in a list of image sizes, which starts after an
// image's rows and columns.
constexpr int32_t kCoilEntry = static_cast<int32_t>(kCoilDim) - 2;

bool mask_from_body(int32_t mode) { return mode == kMaskBodyGlobal || mode == kMaskBodyPositive; }

// The search runs over every element, so each storage has its compiled loop.
float cutoff_over(Parts<const float> s, std::size_t n, const moltrav_pars& pars) {
  // Complex data must be interleaved pairs and real data contiguous, since the calls below pass on
  // only the base pointer.
  assert(s.im ? one_interleaved(s.re, s.im) : s.re.stride == 1);
  if (s.im) return get_mask_cutoff(real_part(s.re.p), imag_part(s.re.p), n, pars);
  return get_mask_cutoff(Strided<const float>{s.re.p}, Strided<const float>{}, n, pars);
}

void load_image(Parts<const float> s, std::size_t first, std::size_t n, cfloat* dst) {
  const RunTimeStrided<const float> re = s.re + static_cast<std::ptrdiff_t>(first);
  const RunTimeStrided<const float> im = s.im + static_cast<std::ptrdiff_t>(first);
  if (im) {
    for (std::size_t k = 0; k < n; ++k) dst[k] = cfloat(re[k], im[k]);
  } else {
    for (std::size_t k = 0; k < n; ++k) dst[k] = cfloat(re[k], 0.0f);
  }
}

// Working images of one thread, reused for each of its images.
struct Workspace {
  // C and B are the loaded coil and body-coil images, S the masked ratio and R the result.
  // WorkingMemory.cpp counts these buffers by hand (four complex, two masks, one float), so a
  // buffer added here must be added there.
  std::vector<cfloat> C, B, S, R;
  std::vector<int32_t> signal, support;
  std::vector<float> mag;
  explicit Workspace(std::size_t n) : C(n), B(n), S(n), R(n), signal(n), support(n), mag(n) {}
};

void process_image(Workspace& w, Parts<const float> coil, Parts<const float> body, std::size_t rows, std::size_t cols,
                   int64_t i, int64_t j, bool smooth, bool extrapolate, const moltrav_pars& pars, float cutoff,
                   float* out) {
  const std::size_t n = rows * cols;
  load_image(coil, static_cast<std::size_t>(i) * n, n, w.C.data());
  load_image(body, static_cast<std::size_t>(j) * n, n, w.B.data());
  // fit_sensitivity writes only pixels of the support; without this fill the others would keep
  // values of the thread's previous image.
  std::fill(w.R.begin(), w.R.end(), cfloat(0.0f, 0.0f));

  const std::vector<cfloat>& ref = mask_from_body(pars[mask_mode]) ? w.B : w.C;
  for (std::size_t k = 0; k < n; ++k) w.mag[k] = magnitude(ref[k]);
  mask_image(w.mag.data(), w.signal.data(), n, cutoff);

  for (std::size_t k = 0; k < n; ++k) {
    cfloat s = divide_unscaled(w.C[k], w.B[k]);
    // A body-coil pixel of 0 gives a not-a-number ratio, which becomes 0 here and so stays outside
    // the support.
    if (w.signal[k] == 0 || std::isnan(s.real()) || std::isnan(s.imag())) s = cfloat(0.0f, 0.0f);
    w.S[k] = s;
    w.support[k] = s != cfloat(0.0f, 0.0f) ? 1 : 0;
  }
  // Extends S and overwrites B at the new pixels, so it must follow the masking, which may read B,
  // and precede the smoothing, which then covers the new rings as well.
  if (extrapolate) extrapolate_sensitivity(w.S.data(), w.B.data(), w.support.data(), rows, cols, pars);
  if (smooth) {
    fit_sensitivity(w.S.data(), w.B.data(), w.R.data(), w.support.data(), rows, cols, pars);
  } else {
    w.R = w.S;
  }

  // Each image owns the 2 * n floats from 2 * i * n on, so threads working on different i never
  // write the same element.
  float* o = out + 2 * static_cast<std::size_t>(i) * n;
  for (std::size_t k = 0; k < n; ++k) {
    o[2 * k] = w.R[k].real();
    // For a real coil array the imaginary part is forced to 0, even if a complex body coil gave
    // the ratio one.
    o[2 * k + 1] = coil.im ? w.R[k].imag() : 0.0f;
  }
}

}  // namespace

int64_t get_cur_bodycoil_image(const int64_t* dims, int32_t count, int64_t image, int64_t body_coils) {
  std::vector<int64_t> stride(count), pos(count);
  for (int32_t k = 0; k < count; ++k) stride[k] = k == 0 ? 1 : stride[k - 1] * dims[k - 1];
  int64_t rem = image;
  for (int32_t k = count - 1; k >= 0; --k) {
    // With dims {10, 8, 3} the strides are 1, 10 and 80, so image 137 splits into positions 7, 5
    // and 1. Clearing the coil position leaves 7, 0, 1, which for body_coils = 1 recombines with
    // strides 1, 10 and 10 to index 17.
    pos[k] = (rem - rem % stride[k]) / stride[k];
    rem = rem % stride[k];
  }
  // A list with a single entry has no coil dimension to clear.
  if (count > kCoilEntry) pos[kCoilEntry] = 0;
  int64_t index = 0;
  int64_t body_stride = 1;
  for (int32_t k = 0; k < count; ++k) {
    if (k > 0) body_stride *= (k - 1 == kCoilEntry ? body_coils : dims[k - 1]);
    index += body_stride * pos[k];
  }
  return index;
}

float global_mask_cutoff(Parts<const float> coil, std::size_t n_coil, Parts<const float> body, std::size_t n_body,
                         const moltrav_pars& pars) {
  switch (pars[mask_mode]) {
    case kMaskBodyGlobal: return cutoff_over(body, n_body, pars);
    case kMaskCoilGlobal: return cutoff_over(coil, n_coil, pars);
    default: return 0.0f;
  }
}

MapsFault compute_sensitivity_maps(Parts<const float> coil, Parts<const float> body, const std::vector<uint32_t>& dims,
                                   int64_t body_coils, bool smooth, bool extrapolate, const moltrav_pars& pars,
                                   float cutoff, int workers, float* out) {
  const std::size_t rows = dims[0];
  const std::size_t cols = dims[1];
  std::vector<int64_t> outer(dims.begin() + 2, dims.end());
  int64_t images = 1;
  for (int64_t d : outer) images *= d;
  const int32_t count = static_cast<int32_t>(outer.size());

  std::atomic<bool> out_of_memory{false};
  // No barrier inside, so a thread that fails simply stops its block.
#pragma omp parallel num_threads(workers)
  {
    const auto [first, last] = workers::worker_block(images);
    if (first < last) {
      try {
        Workspace w(rows * cols);
        for (int64_t i = first; i < last; ++i) {
          // A single image pairs with body-coil image 0; this also covers a plain 2-D array, where
          // outer is empty.
          const int64_t j = images > 1 ? get_cur_bodycoil_image(outer.data(), count, i, body_coils) : i;
          process_image(w, coil, body, rows, cols, i, j, smooth, extrapolate, pars, cutoff, out);
        }
      } catch (...) {
        // Only the allocation of working images can throw (bad_alloc, length_error).
        out_of_memory.store(true);
      }
    }
  }
  return out_of_memory.load() ? MapsFault::out_of_memory : MapsFault::none;
}
