## homodyne: mode dispatch, "filter" (centre crop and in-place homodyne
## weighting), "multiply" (in-place low-resolution phase removal), and the
## half-shift routines through the homodyne_probe test MEX.
## References: per-axis weights written here from the k-space formula,
## Octave's interp2/interp3, fftshift and ifftshift.

%!shared kpos, refw, rnd, fresh
%! kpos = @(n) (ceil (-n/2):ceil (n/2) - 1)';
%! ## Homodyne weight at positions k for a range starting at kmin < 0.
%! refw = @(k, kmin) (k > kmin & k < 0) .* (1 - (k / kmin).^2) ...
%!                   + (k >= 0 & k < -kmin) .* (1 + (k / kmin).^2) + 2 * (k >= -kmin);
%! rnd = @(varargin) single (randn (varargin{:}) + 1i * randn (varargin{:}));
%! ## A copy with storage of its own (plain assignment shares storage, and the
%! ## plug-in writes into its data input).
%! fresh = @(a) reshape ([a(:); 0](1:end-1), size (a));

## ---------------------------------------------------------------- dispatch

%!error <The first input must be a string describing the functionality\.> homodyne ()
%!error <The first input must be a string describing the functionality\.> homodyne (1)
%!error <The first input must be a string describing the functionality\.> homodyne ({"filter"}, single (1), [], [], [])

%!test
%! ## Near misses of the two mode texts select nothing: no output, no message.
%! for mode = {"Filter", "filter ", " filter", "", "FILTER", "Multiply", "multiply ", "multipl", "filterx"}
%!   x = single (1:256)' * ones (1, 2, "single");
%!   x0 = fresh (x);
%!   lastwarn ("");
%!   homodyne (mode{1}, x, [-20 127], [], []);
%!   homodyne (mode{1}, x, x);
%!   assert (x, x0);
%!   assert (lastwarn (), "");
%! endfor

%!error <undefined> y = homodyne ("multiply", single ([1 2]), single ([1 1]))

%!test
%! ## Outputs a mode does not give are refused before the data is written.
%! x = single (1:8)';
%! cases = {{"filte", x, [0 3], [], []}, 1, "The mode is neither filter nor multiply; its output is undefined.";
%!          {"filter", x, [0 3], [], []}, 2, "The filter mode returns one output; more are undefined.";
%!          {"multiply", x, -x},          1, "The multiply mode works in place; its output is undefined."};
%! for c = 1:rows (cases)
%!   assert (call_message (@() homodyne (cases{c, 1}{:}), cases{c, 2}), ["homodyne: " cases{c, 3}]);
%!   assert (x, single (1:8)');
%! endfor

## ---------------------------------------------------------------- filter

%!test
%! ## n = 256 with [-20, 127]: marks 108 / 128 / 148 (0-based), 41 output samples.
%! randn ("seed", 1);
%! for range = {[-20 127], [-20.9 127.9]}
%!   x = rnd (256, 3, 2, 2);
%!   x0 = fresh (x);
%!   c = homodyne ("filter", x, range{1}, [], []);
%!   assert (size (c), [41 3 2 2]);
%!   assert (c, x0(109:149, :, :, :));
%!   w = refw (kpos (256), -20);
%!   assert (w(1:109), zeros (109, 1));
%!   assert (w([129, 149:256]), [1; 2 * ones(108, 1)]);
%!   assert (double (x), double (x0) .* w, 3e-7 * max (abs (x0(:))));
%! endfor

%!test
%! ## In place, real and complex data: every variable sharing the storage sees it.
%! randn ("seed", 2);
%! for cplx = [false, true]
%!   x = single (randn (64, 5, 5));
%!   if (cplx)
%!     x = rnd (64, 5, 5);
%!   endif
%!   x0 = fresh (x);
%!   y = x;
%!   c = homodyne ("filter", x, [], [], [-1 3]);   # kz: 5 samples, k = -2..2, frac 5/7
%!   want = double (x0) .* reshape ([0 0 1 2 2], 1, 1, 5);
%!   assert (double (y), want);
%!   assert (x, y);
%!   assert (c, complex (x0(:, :, 2:4)));
%!   assert (isreal (x), ! cplx);
%! endfor

%!test
%! ## No range, or nearly symmetric ranges: the whole data comes back and it is untouched.
%! randn ("seed", 3);
%! x = rnd (128, 6, 4);
%! x0 = fresh (x);
%! c = homodyne ("filter", x, [], [], []);
%! assert (c, x0);
%! assert (x, x0);
%! for r = {[-64 64], [-64 65], [0 1], [-5 100], [-64 60], [5 100], [NaN 30]}
%!   c = homodyne ("filter", x, r{1}, r{1}, []);
%!   assert (size (c), [128 6 4]);
%!   assert (x, x0);
%! endfor

%!test
%! ## Range [0, k], k = 2..4: one sample along the axis, weights 0 below the centre, 2 from it.
%! for k = 2:4
%!   for n = [3 8 9]
%!     x = single (1:n)';
%!     c = homodyne ("filter", x, [0 k], [], []);
%!     m = floor (n / 2) + 1;
%!     assert (c, complex (single (m)));
%!     assert (x, single ((1:n)' .* 2 .* ((1:n)' >= m)));
%!   endfor
%! endfor

%!test
%! ## Two accepted axes take the square root, three the cube root, of the product.
%! randn ("seed", 4);
%! n = [40 24 16];
%! r = {[-12 19], [-6 11], [-4 7]};
%! w = cellfun (@(nn, rr) refw (kpos (nn), rr(1)), num2cell (n), r, "UniformOutput", false);
%! W = w{1} .* w{2}' .* reshape (w{3}, 1, 1, []);
%! for case_ = {{r{1}, [], r{3}}, {r{1}, r{2}, r{3}}}
%!   a = case_{1};
%!   x = rnd (n(1), n(2), n(3), 2);
%!   x0 = fresh (x);
%!   c = homodyne ("filter", x, a{:});
%!   if (isempty (a{2}))
%!     f = sqrt (w{1} .* reshape (w{3}, 1, 1, []));
%!     rows = 1:24;
%!   else
%!     f = nthroot (W, 3);
%!     rows = 7:19;
%!   endif
%!   assert (size (c), [25, numel(rows), 9, 2]);
%!   assert (c, x0(9:33, rows, 5:13, :));
%!   want = double (x0) .* f;
%!   assert (double (x), want, 4e-7 * max (abs (want(:))));
%! endfor

%!test
%! ## Data of size 5 x 0 passes; two-dimensional data gives a two-dimensional output.
%! c = homodyne ("filter", zeros (5, 0, "single"), [], [], []);
%! assert (size (c), [5 0]);
%! assert (class (c), "single");
%! c = homodyne ("filter", ones (16, 8, "single"), [-4 7], [], []);
%! assert (size (c), [9 8]);
%! c = homodyne ("filter", ones (16, 8, 1, 1, 3, "single"), [-4 7], [], zeros (0, 3));
%! assert (size (c), [9 8 1 1 3]);

%!error <There must be at least 5 inputs\.> homodyne ("filter", single (1), [], [])
%!error <Too many input arguments\.> homodyne ("filter", single (1), [], [], [], [])
%!error <Data must be of type single\.> homodyne ("filter", 1, {}, 2, 3)
%!error <Data cannot be empty\.> homodyne ("filter", single ([]), [], [], [])
%!error <Data cannot be empty\.> homodyne ("filter", zeros (0, 3, "single"), [], [], [])

%!test
%! ## Range checks per axis, in order, each leaving the data untouched.
%! cases = {single([]),     "%s-range must be of type double.";
%!          int32([-2 5]),  "%s-range must be of type double.";
%!          [-2i 5],        "%s-range must be real valued.";
%!          complex([], []), "%s-range must be real valued.";
%!          zeros(1, 0),    "The %s-range must be of length 2.";
%!          [-2 5 6],       "The %s-range must be of length 2.";
%!          [-2; 5; 6],     "The %s-range must be of length 2.";
%!          5,              "The %s-range must be of length 2.";
%!          zeros(1, 1, 2), "The %s-range must be 1 dimensional vector.";
%!          zeros(2, 2),    "The %s-range coordinates must be 1 dimensional vector.";
%!          [-200 300],     "The %s-range does not fit the data along its axis."};
%! names = {"kx", "ky", "kz"};
%! for a = 1:3
%!   for c = 1:rows (cases)
%!     x = single (reshape (1:256*256*8, 256, 256, 8));
%!     args = {[-20 127], [-20 127], [-2 3]};
%!     args{a} = cases{c, 1};
%!     assert (call_message (@() homodyne ("filter", x, args{:})), ["homodyne: " sprintf(cases{c, 2}, names{a})]);
%!     assert (x, single (reshape (1:256*256*8, 256, 256, 8)));
%!   endfor
%! endfor

%!test
%! ## Accepted ranges that do not fit the axis fail before anything is written:
%! ## a kz-range on 2-D data, an axis of 2 samples, -kmin on the unsearched last position.
%! cases = {{ones(16, 8, "single"), [], [], [0 3]},   "kz";
%!          {ones(2, 8, "single"), [0 2], [], []},    "kx";
%!          {ones(16, 40, "single"), [], [-20 127], []}, "ky"};
%! for c = 1:rows (cases)
%!   a = cases{c, 1};
%!   x = a{1};
%!   assert (call_message (@() homodyne ("filter", a{:})),
%!           ["homodyne: The " cases{c, 2} "-range does not fit the data along its axis."]);
%!   assert (x, a{1});
%! endfor

%!error <Data must be of type single\.> homodyne ("filter", 1, zeros (2, 2), [], [])
%!error <kx-range must be of type double\.> homodyne ("filter", single (1), single (zeros (0, 0)), [], [])

## ---------------------------------------------------------------- half shifts

%!test
%! ## Against Octave's fftshift / ifftshift along each of the first three axes.
%! randn ("seed", 5);
%! for sz = {[5 6 7], [6 5 4 2], [7 1 3 1 2], [1 8 9], [4 6]}
%!   s = sz{1};
%!   for cplx = [false, true]
%!     x = single (randn (s));
%!     if (cplx)
%!       x = complex (x, single (randn (s)));
%!     endif
%!     for ax = 1:min (3, numel (s))
%!       assert (homodyne_probe ("fftshift", x, ax), fftshift (x, ax));
%!       assert (homodyne_probe ("ifftshift", x, ax), ifftshift (x, ax));
%!       assert (homodyne_probe ("ifftshift", homodyne_probe ("fftshift", x, ax), ax), x);
%!     endfor
%!     assert (homodyne_probe ("fftshift", x, 0), x);
%!     assert (homodyne_probe ("fftshift", x, 4), x);
%!   endfor
%! endfor

%!test
%! ## Worked columns, and axis 2 of a 4 x 6 array moving whole columns.
%! assert (homodyne_probe ("fftshift", single (0:4)', 1), single ([3 4 0 1 2])');
%! assert (homodyne_probe ("ifftshift", single (0:4)', 1), single ([2 3 4 0 1])');
%! assert (homodyne_probe ("fftshift", single (0:5)', 1), single ([3 4 5 0 1 2])');
%! x = single (reshape (0:23, 4, 6));
%! assert (homodyne_probe ("fftshift", x, 2), x(:, [4 5 6 1 2 3]));
%! assert (homodyne_probe ("fftshift", x, 3), x);

%!error <The axis must be a numeric scalar\.> homodyne_probe ("fftshift", single (1:4), [])
%!error <The axis must be a numeric scalar\.> homodyne_probe ("fftshift", single (1:4), {2})

## ---------------------------------------------------------------- multiply

%!test
%! ## Equal sizes: real (x conj (l)) / |l| in single, imaginary part 0, in place.
%! randn ("seed", 6);
%! x = rnd (8, 6, 3, 2);
%! l = rnd (8, 6, 3, 2);
%! x0 = fresh (x);
%! y = x;
%! homodyne ("multiply", x, l);
%! m = sqrt (real (l).^2 + imag (l).^2);
%! want = (real (l) ./ m) .* real (x0) - (-imag (l) ./ m) .* imag (x0);
%! assert (real (y), want);
%! assert (imag (y), zeros (size (x0), "single"));
%! assert (real (x), want);

%!test
%! ## Real low-resolution image: sign (l) .* real (x); real data with a complex image.
%! randn ("seed", 7);
%! x = rnd (5, 4);
%! x(3) = complex (2, Inf);
%! l = single (randn (5, 4));
%! x0 = fresh (x);
%! homodyne ("multiply", x, l);
%! assert (real (x), sign (l) .* real (x0));
%! assert (imag (x), zeros (5, 4, "single"));
%! x = single (randn (5, 4));
%! x0 = fresh (x);
%! homodyne ("multiply", x, l);
%! assert (x, sign (l) .* x0);
%! x = fresh (x0);
%! l = rnd (5, 4);
%! homodyne ("multiply", x, l);
%! assert (x, (real (l) ./ abs (l)) .* x0, 1e-6);
%! x = single ([1 2 3]);
%! homodyne ("multiply", x, single ([0 1i -2]));
%! assert (x, single ([NaN 0 -3]));

%!test
%! ## Lows whose squared parts leave single precision's range keep their phase.
%! D = single ([2 2 2 2]);
%! homodyne ("multiply", D, single ([1e-25 -1e-25 1e25 -1e25]));
%! assert (D, single ([2 -2 2 -2]));
%! z = complex (single ([2 1e20 2]), single ([1 2e20 3]));
%! l = complex (single ([3e19 1e20 1.1e-21]), single ([3e19 -3e20 -2.3e-21]));
%! z0 = fresh (z);
%! homodyne ("multiply", z, l);
%! want = real (double (z0) .* conj (double (l))) ./ abs (double (l));
%! assert (double (real (z)), want, -2 * eps ("single"));

%!test
%! ## Resampled, 2-D and 3-D, against Octave's interp2 / interp3 at the same
%! ## 0-based corner-aligned positions (accumulated in double, rounded to single).
%! randn ("seed", 8);
%! rand ("seed", 8);
%! pos = @(lo, n) double (single (cumsum ([0, repmat((lo - 1) / max (n - 1, 1), 1, n - 1)])));
%! for case_ = {{[64 64], [256 256]}, {[16 16 1 3], [40 24 1 3]}, {[5 7 3], [9 4 6]}, {[3 4 4 2], [6 8 7 2]}}
%!   ls = [case_{1}{1}, 1, 1];
%!   ds = [case_{1}{2}, 1, 1];
%!   ## Real parts of at least 3 keep |l| away from 0, where the phase is ill-defined.
%!   l = single (3 + rand (ls) + 1i * (2 * rand (ls) - 1));
%!   x = rnd (ds);
%!   x0 = fresh (x);
%!   homodyne ("multiply", x, l);
%!   p = arrayfun (@(a) pos (ls(a), ds(a)) + 1, 1:3, "UniformOutput", false);
%!   nv = prod (ds(4:end));
%!   lr = reshape (double (l), [ls(1:2) prod(ls(3:end))]);
%!   for v = 1:nv
%!     if (ls(3) == 1)
%!       li = interp2 (lr(:, :, v), p{2}, p{1}');
%!     else
%!       [Y, X, Z] = ndgrid (p{1}, p{2}, p{3});
%!       V = double (reshape (l(:, :, :, v), ls(1:3)));
%!       li = interp3 (real (V), X, Y, Z) + 1i * interp3 (imag (V), X, Y, Z);
%!     endif
%!     xv = double (x0(:, :, :, v));
%!     want = real (xv .* conj (li)) ./ abs (li);
%!     got = x(:, :, :, v);
%!     assert (double (real (got(:))), want(:), 2e-5 * max (abs (want(:))));
%!     assert (imag (got), zeros (size (got), "single"));
%!   endfor
%! endfor

%!test
%! ## Corners of the data take the corner values of the low-resolution image exactly.
%! randn ("seed", 9);
%! l = rnd (64, 64);
%! x = rnd (256, 256);
%! x0 = fresh (x);
%! homodyne ("multiply", x, l);
%! lc = l([1 end], [1 end]);
%! xc = x0([1 end], [1 end]);
%! m = sqrt (real (lc).^2 + imag (lc).^2);
%! assert (real (x([1 end], [1 end])), (real (lc) ./ m) .* real (xc) - (-imag (lc) ./ m) .* imag (xc));

%!test
%! ## A low-resolution size of 1 repeats its sample; a data size of 1 takes position 0.
%! randn ("seed", 10);
%! l = rnd (1, 5);
%! x = rnd (4, 5);
%! x0 = fresh (x);
%! homodyne ("multiply", x, l);
%! want = real (double (x0) .* conj (double (l))) ./ abs (double (l));
%! assert (double (real (x)), want, 1e-5 * max (abs (want(:))));
%! l = rnd (6, 5);
%! x = rnd (1, 5);
%! x0 = fresh (x);
%! homodyne ("multiply", x, l);
%! want = real (double (x0) .* conj (double (l(1, :)))) ./ abs (double (l(1, :)));
%! assert (double (real (x)), want, 1e-5 * max (abs (want(:))));

%!test
%! ## Every failure leaves the data untouched.
%! cases = {{1, []},                                     "The low resolution data cannot be empty.";
%!          {single(ones(4, 4)), zeros(0, 4, "single")}, "The low resolution data cannot be empty.";
%!          {ones(4, 4), single(ones(4, 4))},            "Data must be of type single.";
%!          {single(ones(4, 4)), ones(4, 4)},            "LowRes must be of type single.";
%!          {single(ones(4, 4, 2)), single(ones(4, 4))}, "The data must have the same number of dimensions than the low resolution data";
%!          {single(ones(4, 4)), ones(2, 0, "single")},  "The low resolution data cannot be empty.";
%!          {single(ones(4, 4, 2)), ones(2, 2, 0, "single")}, "The low resolution data cannot be empty.";
%!          {single(ones(4, 4, 2, 3)), single(ones(2, 2, 2, 2))}, "LowRes must hold at least as many volumes as Data.";
%!          {single(ones([4 4 ones(1, 11) 2])), single(ones([2 2 ones(1, 11) 2]))}, "Data has more than 13 dimensions.";
%!          {single(ones(4, 4)), single(ones(2, 2)), 1},  "Too many input arguments."};
%! for c = 1:rows (cases)
%!   a = cases{c, 1};
%!   x = a{1};
%!   assert (call_message (@() homodyne ("multiply", a{:})), ["homodyne: " cases{c, 2}]);
%!   assert (x, a{1});
%! endfor

%!error <There must be at least 3 inputs\.> homodyne ("multiply", single (1))
%!error <Data cannot be empty\.> homodyne ("multiply", zeros (0, 4, "single"), single (ones (2, 2)))
