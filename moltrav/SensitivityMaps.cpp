#include "SensitivityMaps.h"

#include <omp.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "Complex.h"
#include "Extrapolate.h"
#include "PlaneFit.h"
#include "SignalMask.h"

namespace {

// Mask modes: which image (body coil or coil) the mask thresholds and whether
// the cutoff is searched over the whole array first.
constexpr int32_t kMaskBodyGlobal = 1;
constexpr int32_t kMaskCoilGlobal = 2;
constexpr int32_t kMaskBodyPositive = 3;

bool mask_from_body(int32_t mode) { return mode == kMaskBodyGlobal || mode == kMaskBodyPositive; }

template <std::ptrdiff_t St>
float cutoff_over(const float* p, std::size_t n, const moltrav_pars& pars) {
  const Strided<const float, St> re{p};
  const Strided<const float, St> im{St == 2 ? p + 1 : nullptr};
  return get_mask_cutoff(re, im, n, pars);
}

float cutoff_over(ImageStack s, std::size_t n, const moltrav_pars& pars) {
  return s.complex ? cutoff_over<2>(s.data, n, pars) : cutoff_over<1>(s.data, n, pars);
}

void load_image(ImageStack s, std::size_t first, std::size_t n, cfloat* dst) {
  if (s.complex) {
    const float* p = s.data + 2 * first;
    for (std::size_t k = 0; k < n; ++k) dst[k] = cfloat(p[2 * k], p[2 * k + 1]);
  } else {
    const float* p = s.data + first;
    for (std::size_t k = 0; k < n; ++k) dst[k] = cfloat(p[k], 0.0f);
  }
}

// Working images of one thread, reused for each of its images.
struct Workspace {
  std::vector<cfloat> C, B, S, R;
  std::vector<int32_t> signal, support;
  std::vector<float> mag;
  explicit Workspace(std::size_t n) : C(n), B(n), S(n), R(n), signal(n), support(n), mag(n) {}
};

void process_image(Workspace& w, ImageStack coil, ImageStack body, std::size_t rows, std::size_t cols,
                   int64_t i, int64_t j, bool smooth, bool extrapolate, const moltrav_pars& pars, float cutoff,
                   float* out) {
  const std::size_t n = rows * cols;
  load_image(coil, static_cast<std::size_t>(i) * n, n, w.C.data());
  load_image(body, static_cast<std::size_t>(j) * n, n, w.B.data());
  std::fill(w.R.begin(), w.R.end(), cfloat(0.0f, 0.0f));

  const std::vector<cfloat>& ref = mask_from_body(pars[mask_mode]) ? w.B : w.C;
  for (std::size_t k = 0; k < n; ++k) w.mag[k] = magnitude(ref[k]);
  mask_image(w.mag.data(), w.signal.data(), n, cutoff);

  for (std::size_t k = 0; k < n; ++k) {
    cfloat s = divide_unscaled(w.C[k], w.B[k]);
    if (w.signal[k] == 0 || std::isnan(s.real()) || std::isnan(s.imag())) s = cfloat(0.0f, 0.0f);
    w.S[k] = s;
    w.support[k] = s != cfloat(0.0f, 0.0f) ? 1 : 0;
  }
  if (extrapolate) extrapolate_sensitivity(w.S.data(), w.B.data(), w.support.data(), rows, cols, pars);
  if (smooth) {
    fit_sensitivity(w.S.data(), w.B.data(), w.R.data(), w.support.data(), rows, cols, pars);
  } else {
    w.R = w.S;
  }

  float* o = out + 2 * static_cast<std::size_t>(i) * n;
  for (std::size_t k = 0; k < n; ++k) {
    o[2 * k] = w.R[k].real();
    o[2 * k + 1] = coil.complex ? w.R[k].imag() : 0.0f;
  }
}

}  // namespace

int64_t get_cur_bodycoil_image(const int64_t* dims, int32_t count, int64_t image) {
  std::vector<int64_t> stride(count), pos(count);
  for (int32_t k = 0; k < count; ++k) stride[k] = k == 0 ? 1 : stride[k - 1] * dims[k - 1];
  int64_t rem = image;
  for (int32_t k = count - 1; k >= 0; --k) {
    pos[k] = (rem - rem % stride[k]) / stride[k];
    rem = rem % stride[k];
  }
  // Entry 1 of the list is array dimension 3, the coil dimension.
  if (count >= 2) pos[1] = 0;
  int64_t index = 0;
  int64_t body_stride = 1;
  for (int32_t k = 0; k < count; ++k) {
    if (k > 0) body_stride *= (k - 1 == 1 ? 1 : dims[k - 1]);
    index += body_stride * pos[k];
  }
  return index;
}

float global_mask_cutoff(ImageStack coil, std::size_t n_coil, ImageStack body, std::size_t n_body,
                         const moltrav_pars& pars) {
  switch (pars[mask_mode]) {
    case kMaskBodyGlobal:
      return cutoff_over(body, n_body, pars);
    case kMaskCoilGlobal:
      return cutoff_over(coil, n_coil, pars);
    default:
      return 0.0f;
  }
}

int32_t compute_sensitivity_maps(ImageStack coil, ImageStack body, const std::vector<uint32_t>& dims, bool smooth,
                                 bool extrapolate, const moltrav_pars& pars, float cutoff, float* out) {
  const std::size_t rows = dims[0];
  const std::size_t cols = dims[1];
  std::vector<int64_t> outer(dims.begin() + 2, dims.end());
  int64_t images = 1;
  for (int64_t d : outer) images *= d;
  const int32_t count = static_cast<int32_t>(outer.size());

  int32_t status = kStatusOk;
  // Static contiguous blocks of ceil(images / threads) images; no barrier
  // inside, so a thread that fails simply stops its block.
#pragma omp parallel
  {
    const int64_t threads = omp_get_num_threads();
    const int64_t block = (images + threads - 1) / threads;
    const int64_t first = omp_get_thread_num() * block;
    const int64_t last = std::min(images, first + block);
    if (first < last) {
      try {
        Workspace w(rows * cols);
        for (int64_t i = first; i < last; ++i) {
          const int64_t j = images > 1 ? get_cur_bodycoil_image(outer.data(), count, i) : i;
          process_image(w, coil, body, rows, cols, i, j, smooth, extrapolate, pars, cutoff, out);
        }
      } catch (...) {
        // Only the allocation of working images can throw (bad_alloc, length_error).
#pragma omp atomic write
        status = kStatusOutOfMemory;
      }
    }
  }
  return status;
}
