## gridder: Kaiser-Bessel gridding of weighted k-space samples, and the 1-D mode.
## References: Octave's besseli for I0, a direct loop over samples and taps
## written here from the kernel's definition, and hand-worked small cases.

%!shared beta, i0, S, w1
%! beta = single (pi * sqrt (3.2));     # W = 2, os = 1: a = 0.25 * 16 - 0.8
%! i0 = besseli (0, double (beta));
%! S = 1 + i0 + 1;                      # taps at -1, 0, 1 on each axis
%! w1 = [1; i0; 1];

## The kernel's I0 against Octave's besseli within the approximations' published
## bounds: absolute 1.6e-7 below 3.75, 1.9e-7 on sqrt(x) exp(-x) I0(x) above.
## The probe runs in an Octave of its own: every MEX file exports the same
## interleaved-complex marker, which the sanitizer build reports as a clash when
## two are loaded into one process.
%!test
%! check = ["x = [linspace(-3.75, 3.75, 3001)(2:end-1), 3.75, linspace(3.75, 80, 3000), -12.5]';", ...
%!          "got = gridder_probe ('bessi0', x); ref = besseli (0, x); small = abs (x) < 3.75;", ...
%!          "scale = sqrt (abs (x)) .* exp (-abs (x));", ...
%!          "ok = all (abs (got(small) - ref(small)) <= 1.6e-7) && ", ...
%!          "all (abs (scale(!small) .* (got(!small) - ref(!small))) <= 1.9e-7) && ", ...
%!          "isnan (gridder_probe ('bessi0', NaN)); exit (!ok);"];
%! octave = fullfile (OCTAVE_HOME (), "bin", "octave-cli");
%! status = system (sprintf ('"%s" --norc --no-history --path "%s" --eval "%s"', octave, ...
%!                           fileparts (file_in_loadpath ("gridder_probe.mex")), check));
%! assert (status, 0);

## One sample at the centre of a 4 x 4 x 4 grid: 27 taps, products of the axis
## weights divided by S^3, adding up to 1; nothing elsewhere, nothing imaginary.
%!test
%! K = gridder (single ([0 0 0]), single (1), single (1), single ([4 4 4]), single (1), single (2));
%! assert (size (K), [4 4 4]);
%! assert (class (K), "single");
%! want = zeros (4, 4, 4);
%! want(2:4, 2:4, 2:4) = reshape (kron (w1, kron (w1, w1)), 3, 3, 3) / S^3;
%! assert (double (real (K)), want, 2e-6 * max (want(:)));
%! assert (nnz (K), 27);
%! assert (K(3, 3, 3), single (i0^3 / S^3), 2e-6);
%! assert (sum (double (K(:))), 1, 1e-6);
%! assert (all (imag (K(:)) == 0));

## kx = 1.9: the taps 1 and 2 are cut to 1 (index 4), at distance 0.9 less a
## hair (single(1.9) is below 1.9), so table entry trunc(89.99999...) = 89.
%!test
%! K = gridder (single ([1.9 0 0]), single (1), single (1), single ([4 4 4]), single (1), single (2));
%! kb89 = besseli (0, double (beta) * sqrt (1 - 0.89^2));
%! want = zeros (4, 4, 4);
%! want(4, 2:4, 2:4) = kb89 * reshape (kron (w1, w1), 1, 3, 3) / S^3;
%! assert (double (real (K)), want, 2e-6 * max (want(:)));
%! assert (nnz (K), 9);

## 2-D data (Kz = 1): the z weight I0(beta) equals Sz, so the plane holds the 2-D
## kernel; a sample more than W/2 away in kz adds nothing.
%!test
%! kpos = single ([0 0 0; 0.5 -1 1.01; -1 0.5 -1.01]);
%! K = gridder (kpos, single ([1; 5; 7]), single ([1; 1; 1]), single ([8 8 1]), single (1), single (2));
%! assert (size (K), [8 8]);
%! want = zeros (8, 8);
%! want(4:6, 4:6) = w1 * w1' / S^2;
%! assert (double (real (K)), want, 2e-6);

## Complex weights: data 1, weight 1i gives the tap weights in the imaginary part.
%!test
%! K = gridder (single ([0 0 0]), single (1), single (1i), single ([4 4 4]), single (1), single (2));
%! assert (all (real (K(:)) == 0));
%! want = zeros (4, 4, 4);
%! want(2:4, 2:4, 2:4) = reshape (kron (w1, kron (w1, w1)), 3, 3, 3) / S^3;
%! assert (double (imag (K)), want, 2e-6 * max (want(:)));

## A zero sample is skipped even with a NaN weight; a NaN sample spreads NaN.
%!test
%! kpos = single ([0 0 0; 1 1 1]);
%! K = gridder (kpos, single ([1; 0]), single ([1; NaN]), single ([4 4 4]), single (1), single (2));
%! assert (all (isfinite (K(:))));
%! K = gridder (kpos, single ([1 0; 0 NaN]), single ([1; 1]), single ([4 4 4]), single (1), single (2));
%! assert (all (isfinite (K(:, :, :, 1)(:))));
%! assert (nnz (isnan (K(:, :, :, 2))), 8);   # taps 0 and 1 on each axis inside the grid

## Brute force: every tap of every sample from the kernel's definition (table of
## 101 values read by truncation, normalisation by the direct axis sums), for
## all four mixes of real and complex data and weights, with samples reaching
## past the grid edges.
%!test
%! rand ("seed", 11); randn ("seed", 11);
%! sz = [10 12 7]; os = 1.5; W = 3; M = 300; N = 2;
%! K = fix (sz * os); h = floor (K / 2);
%! kpos = single ([(rand(M, 1) - 0.5) * 12, (rand(M, 1) - 0.5) * 14, (rand(M, 1) - 0.5) * 9]);
%! d = single (randn (M, N) + 1i * randn (M, N));
%! d(1:7:end, 1) = 0;
%! wt = single (rand (M, 1) + 1i * randn (M, 1));
%! b = double (single (pi * sqrt ((os - 0.5)^2 * (2 * W)^2 / os^2 - 0.8)));
%! kb = besseli (0, b * sqrt (1 - ((0:100) / 100).^2));
%! c0 = ceil (-0.5 * W * os);
%! norm = 1;
%! for a = 1:3
%!   g = max (c0, -h(a)):min (-c0, K(a) - h(a) - 1);
%!   norm /= sum (besseli (0, b * sqrt (1 - (2 * (g / os) / W).^2)));
%! endfor
%! for mix = 1:4
%!   dd = d; ww = wt;
%!   if (mix <= 2) dd = real (d); endif
%!   if (mod (mix, 2)) ww = real (wt); endif
%!   ref = zeros ([K N]);
%!   for i = 1:M
%!     k = double (kpos(i, :));
%!     taps = cell (1, 3); wts = cell (1, 3);
%!     for a = 1:3
%!       g = max (ceil ((k(a) - W / 2) * os), -h(a)):min (floor ((k(a) + W / 2) * os), K(a) - h(a) - 1);
%!       taps{a} = g + h(a) + 1;
%!       wts{a} = kb(fix (abs (g / os - k(a)) / W * 2 * 100) + 1);
%!     endfor
%!     c = reshape (kron (wts{3}, kron (wts{2}, wts{1})), numel (taps{1}), numel (taps{2}), numel (taps{3}));
%!     for t = 1:N
%!       ref(taps{1}, taps{2}, taps{3}, t) += c * norm * double (dd(i, t)) * double (ww(i));
%!     endfor
%!   endfor
%!   got = gridder (kpos, dd, ww, single (sz), single (os), single (W));
%!   assert (size (got), [K N]);
%!   assert (double (got), ref, 1e-5 * max (abs (ref(:))));
%!   if (mix == 1)
%!     assert (all (imag (got(:)) == 0));
%!   endif
%! endfor

## Sizes: truncation, scaling of sizes of at least 2 in single precision, the
## centre of each axis at index floor(K/2) (0-based), columns as a 4th dimension.
%!test
%! args = @(sz, os) {single([0 0 0]), single([1 2 3]), single(1), single(sz), single(os), single(0.5 * 4 / os)};
%! cases = {[64 64 1], 2, [128 128 1 3]; [63 63 63], 1.5, [94 94 94 3]; [64.9 64 1], 1, [64 64 1 3];
%!          [1 5 0], 3, [1 15 0 3]; [7 1 1], 1, [7 1 1 3]};
%! for c = 1:rows (cases)
%!   a = args (cases{c, 1}, cases{c, 2});
%!   a{6} = single (2);
%!   K = gridder (a{:});
%!   want = cases{c, 3};
%!   assert (size (K), want(1:max (2, find (want != 1, 1, "last"))));
%! endfor
%! K = gridder (single ([0 0 0]), single (1), single (1), single ([64 64 1]), single (2), single (1));
%! [~, imax] = max (abs (K(:)));
%! [x, y, z] = ind2sub ([128 128 1], imax);
%! assert ([x y z], [65 65 1]);

## No columns: an empty output of the grid's size; no samples: all zeros.
%!test
%! K = gridder (single (zeros (5, 3)), single (zeros (5, 0)), single (ones (5, 1)), single ([4 4 2]), single (1), single (2));
%! assert (size (K), [4 4 2 0]);
%! K = gridder (single (zeros (0, 3)), single (zeros (0, 2)), single (zeros (0, 1)), single ([4 4 2]), single (1), single (2));
%! assert (size (K), [4 4 2 2]);
%! assert (nnz (K), 0);

## The imaginary part of the positions is ignored.
%!test
%! kpos = single ([0.3 -0.7 0.2; 1.1 0.4 -0.9]);
%! d = single ([1 + 2i; -3]);
%! ref = gridder (kpos, d, single ([1; 2]), single ([6 6 6]), single (2), single (2.5));
%! got = gridder (complex (kpos, single (1e3)), d, single ([1; 2]), single ([6 6 6]), single (2), single (2.5));
%! assert (got, ref);

## Input checks, in order.
%!error <Incorrect no\. input arguments\.> gridder (1, 2, 3, 4, 5)
%!error <Incorrect no\. input arguments\.> gridder (1, 2, 3, 4, 5, 6, 7, 8)
%!error <Incorrect no\. output arguments\.> gridder (1, 2, 3, 4, 5, 6)
%!error <Incorrect no\. output arguments\.> [a, b] = gridder (1, 2, 3, 4, 5, 6)
%!error <Incorrect no\. dimensions for InputKpos\.> K = gridder (ones (2, 3, 2), 2, 3, 4, 5, 6)
%!error <Incorrect no\. dimensions for InputData\.> K = gridder (1, ones (2, 3, 2), ones (2, 3, 2), 4, 5, 6)
%!error <Incorrect no\. dimensions for InputDataWeight\.> K = gridder (1, 2, ones (2, 3, 2), 4, 5, 6)
%!error <No\. rows do not match for InputKpos and InputData\.> K = gridder (single (zeros (10, 3)), single (zeros (9, 2)), single (zeros (9, 1)), 4, 5, 6)
%!error <No\. rows do not match for InputKpos and InputDataWeight\.> K = gridder (single (zeros (10, 3)), single (zeros (10, 2)), single (zeros (9, 1)), 4, 5, 6)
%!error <InputKpos should have 3 column\.> K = gridder (single (zeros (10, 2)), single (zeros (10, 2)), single (zeros (10, 2)), 4, 5, 6)
%!error <InputDataWeight should have 1 columns\.> K = gridder (zeros (10, 3), zeros (10, 2), zeros (10, 2), 4, 5, 6)
%!error <InputKspaceSize should be of type single and contain 3 real-valued scalars\.> K = gridder (zeros (1, 3), 1, 1, [64 64 1], single (2), single (3))
%!error <InputKspaceSize should be of type single and contain 3 real-valued scalars\.> K = gridder (zeros (1, 3), 1, 1, single ([64 64]), single (2), single (3))
%!error <InputKspaceSize should be of type single and contain 3 real-valued scalars\.> K = gridder (zeros (1, 3), 1, 1, single ([64 64 1i]), single (2), single (3))
%!error <InputOverSampling should be of type single and contain a real-valued scalar\.> K = gridder (zeros (1, 3), 1, 1, single ([64 64 1]), 2, single (3))
%!error <InputOverSampling should be of type single and contain a real-valued scalar\.> K = gridder (zeros (1, 3), 1, 1, single ([64 64 1]), single ([2 2]), single (3))
%!error <InputKernelWidth should be of type single and contain a real-valued scalar\.> K = gridder (zeros (1, 3), 1, 1, single ([64 64 1]), single (2), single (3i))
%!error <The input data must be of type single\.> K = gridder (zeros (1, 3), 1, 1, single ([64 64 1]), single (2), single (3))
%!error <The input data must be of type single\.> K = gridder (single (zeros (1, 3)), 1, single (1), single ([64 64 1]), single (2), single (3))
%!error <The kpos array must be of type single\.> K = gridder (zeros (1, 3), single (1), 1, single ([64 64 1]), single (2), single (3))
%!error <The weights must be of type single\.> K = gridder (single (zeros (1, 3)), single (1), 1, single ([64 64 1]), single (2), single (3))
%!error <The weights must be of type single\.> K = gridder (single (zeros (1, 3)), single (1), int8 (1), single ([64 64 1]), single (2), single (3))

## 1-D mode: queries (i - floor(Kx/2)) / os, linear over the kx positions, 0
## outside them; weights, ky and kz take no part.
%!test
%! one_d = @(kx, d, sz, os) gridder (single ([kx(:), 5 * ones(numel (kx), 2)]), single (d), ...
%!                                  single (NaN (numel (kx), 1)), single (sz), single (os), single (2), 1);
%! assert (one_d ([-4 0 4], [0; 4; 8], [8 1 1], 1), complex (single ((0:7)')));
%! assert (one_d ([-2 2], [0; 4], [8 1 1], 1), complex (single ([0 0 0 1 2 3 4 0]')));
%! assert (one_d ([0 2 1], [1; 2; 3], [8 1 1], 1), complex (single (zeros (8, 1))));
%! assert (one_d (zeros (1, 0), zeros (0, 1), [8 1 1], 1), complex (single (zeros (8, 1))));

## 1-D mode against Octave's interp1: complex columns, os = 2, and a grid with
## more rows, whose results fill the first Kx * N elements.
%!test
%! randn ("seed", 4);
%! kx = sort (randn (40, 1) * 3);
%! d = single (randn (40, 3) + 1i * randn (40, 3));
%! K = gridder (single ([kx, zeros(40, 2)]), d, single (ones (40, 1)), single ([9 3 1]), single (2), single (3), true);
%! assert (size (K), [18 6 1 3]);
%! q = ((0:17)' - 9) / 2;
%! want = interp1 (double (single (kx)), double (d), q, "linear", 0);
%! got = reshape (K(1:18 * 3), 18, 3);
%! assert (double (got), want, 1e-5 * max (abs (want(:))));
%! assert (nnz (K(18 * 3 + 1:end)), 0);
