// Kaiser-Bessel gridding kernel: the modified Bessel function I0, the shape
// parameter for a kernel width and oversampling factor, the kernel table and
// the normalisation that makes a sample on a grid point spread a total of ~1.
#pragma once

#include <cstdint>
#include <vector>

// Entries of the kernel table: kb[j] is the kernel at j/100 of the half width.
constexpr int kKernelTableSize = 101;

// I0(x) by the polynomial approximations of Abramowitz and Stegun: 9.8.1 for
// |x| < 3.75 (absolute error below 1.6e-7), 9.8.2 otherwise (error of
// sqrt(|x|) exp(-|x|) I0 below 1.9e-7). NaN gives NaN.
double bessi0(double x);

// n >= 2 kernel values: entry i = I0(beta * sqrt(1 - (i / (n - 1))^2)), the
// kernel at distance (i / (n - 1)) * width / 2 from the sample.
std::vector<double> calckbkernel(float width, float beta, int n);

// Shape parameter for kernel width W and oversampling os (both in units of the
// grid before oversampling); NaN when neither formula has a real root.
float kb_shape_parameter(float os, float width);

// Sum of the directly evaluated kernel weights of the grid points of one axis
// (size k, half size h) within reach of a sample at position 0.
double kb_axis_sum(uint32_t k, int64_t h, float os, float width, float beta);

// 1 / (Sz * Sy * Sx) for the three axis sums.
double kb_normalisation(const uint32_t size[3], const int64_t half[3], float os, float width, float beta);
