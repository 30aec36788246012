## gridder against malformed, huge, NaN and wrong-class inputs: each call gives
## a clear error or a valid result.

## Sizes that are negative or not finite, oversampling factors and kernel widths
## that are not finite and positive: refused before anything is made.
%!test
%! base = {single([0 0 0]), single(1), single(1), single([8 8 8]), single(2), single(2.5)};
%! bad = {4, single([-1 8 8]), "InputKspaceSize should contain finite sizes of at least 0";
%!        4, single([8 NaN 8]), "InputKspaceSize should contain finite sizes of at least 0";
%!        4, single([8 8 Inf]), "InputKspaceSize should contain finite sizes of at least 0";
%!        4, single([8 -0.5 8]), "InputKspaceSize should contain finite sizes of at least 0";
%!        4, single([-Inf 8 8]), "InputKspaceSize should contain finite sizes of at least 0";
%!        5, single(0), "InputOverSampling should be finite and above 0";
%!        5, single(-2), "InputOverSampling should be finite and above 0";
%!        5, single(NaN), "InputOverSampling should be finite and above 0";
%!        5, single(Inf), "InputOverSampling should be finite and above 0";
%!        6, single(0), "InputKernelWidth should be finite and above 0";
%!        6, single(-3), "InputKernelWidth should be finite and above 0";
%!        6, single(NaN), "InputKernelWidth should be finite and above 0";
%!        6, single(-Inf), "InputKernelWidth should be finite and above 0";
%!        6, single(0.5), "InputKernelWidth is too small for a kernel shape";
%!        6, single(1e-30), "InputKernelWidth is too small for a kernel shape";
%!        6, single(1000), "InputKernelWidth is too large for InputOverSampling";
%!        5, single(1e-6), "InputKernelWidth is too large for InputOverSampling";
%!        4, single([1e6 1e6 1]), "InputKspaceSize gives a grid too large for memory";
%!        4, single([3e9 0 0]), "InputKspaceSize gives a grid too large for memory";
%!        4, single([1e38 1 1]), "InputKspaceSize gives a grid too large for memory";
%!        4, single([32768 16385 1]), "InputKspaceSize gives a grid too large for memory"};
%! for c = 1:rows (bad)
%!   a = base;
%!   a{bad{c, 1}} = bad{c, 2};
%!   assert (call_message (@() gridder (a{:}), 1), ["gridder: " bad{c, 3} "."]);
%! endfor

## A grid of 2^31 elements is accepted as a size, but not times 40 columns.
%!error <The output would be too large for memory\.> K = gridder (single (zeros (0, 3)), single (zeros (0, 40)), single (zeros (0, 1)), single ([32768 16384 1]), single (2), single (2))

## Outputs within those limits but beyond the machine's memory (2^36 elements,
## 512 GiB; 16 x 16 oversampled 2000 times in 64 columns, 488 GiB): refused
## before anything is made.
%!error <Out of memory\.> K = gridder (single (zeros (0, 3)), single (zeros (0, 32)), single (zeros (0, 1)), single ([32768 16384 1]), single (2), single (2))
%!error <Out of memory\.> K = gridder (single (zeros (0, 3)), single (zeros (0, 64)), single (zeros (0, 1)), single ([16 16 1]), single (2000), single (2))

## The 1-D mode's query scratch is three times its output and is held with it:
## Kx of 2^31 - 128 gives a 17 GB output, but a 69 GB need, refused at once.
%!error <Out of memory\.> K = gridder (single ([-4 0 0; 4 0 0]), single ([0; 8]), single ([1; 1]), single ([2147483520 1 1]), single (1), single (2), 1)

## No work on the grid's size before a refusal or for an empty output: a kernel
## whose peak overflows is refused before its sums run over a 2e9-point axis,
## and an empty 1-D output lays out none of its 1e9 query positions.
%!test
%! tic;
%! assert (call_message (@() gridder (single ([0 0 0]), single (1), single (1), single ([1e9 1 1]), single (2), single (1e9)), 1),
%!         "gridder: InputKernelWidth is too large for InputOverSampling.");
%! K = gridder (single (zeros (0, 3)), single (zeros (0, 0)), single (zeros (0, 1)), single ([5e8 1 1]), single (2), single (2), 1);
%! assert (size (K), [1e9 1 1 0]);
%! assert (toc < 2);

## Positions that are NaN, infinite or far outside the grid contribute nothing;
## the other samples are gridded as if they were alone.
%!test
%! bad = single ([NaN 0 0; 0 Inf 0; 0 0 -Inf; 1e30 0 0; 0 -1e30 0; 0 0 1e9; 50 0 0; NaN NaN NaN]);
%! good = single ([0.25 -0.5 1]);
%! kpos = [bad; good];
%! M = rows (kpos);
%! K = gridder (kpos, single (ones (M, 2)), single (ones (M, 1)), single ([8 8 8]), single (2), single (2.5));
%! ref = gridder (good, single ([1 1]), single (1), single ([8 8 8]), single (2), single (2.5));
%! assert (K, ref);
%! assert (all (isfinite (K(:))));

## The seventh input: empty or 0 grids; any other numeric, logical or char
## first element switches to the 1-D mode (NaN included); an array of no
## elements is off; other classes are refused.
%!test
%! kpos = single ([-4 0 0; 0 0 0; 4 0 0]);
%! args = {kpos, single([0; 4; 8]), single([1; 1; 1]), single([8 1 1]), single(1), single(2)};
%! grid = gridder (args{:});
%! line = single ([0 1 2 3 4 5 6 7])';
%! assert (gridder (args{:}, []), grid);
%! assert (gridder (args{:}, zeros (0, 3)), grid);
%! assert (gridder (args{:}, zeros (1, 0)), grid);
%! assert (gridder (args{:}, 0), grid);
%! assert (gridder (args{:}, false), grid);
%! assert (gridder (args{:}, sparse (0)), grid);
%! assert (gridder (args{:}, sparse ([0 1])), grid);
%! on = {1, NaN, true, single(1), int8(-1), uint64(7), "a", sparse(2), sparse(true), [1 0], 1i + 1, -Inf};
%! for c = 1:numel (on)
%!   got = gridder (args{:}, on{c});
%!   assert (isequal (got, line), sprintf ("case %d", c));
%! endfor

%!error <The 1-D mode flag should be numeric, logical or char\.> K = gridder (single ([0 0 0]), single (1), single (1), single ([8 1 1]), single (1), single (2), {1})
%!error <The 1-D mode flag should be numeric, logical or char\.> K = gridder (single ([0 0 0]), single (1), single (1), single ([8 1 1]), single (1), single (2), struct ("a", 1))
%!error <The 1-D mode flag should be numeric, logical or char\.> K = gridder (single ([0 0 0]), single (1), single (1), single ([8 1 1]), single (1), single (2), @sin)

## 1-D mode onto a grid with no rows or planes: an empty output, nothing written.
%!test
%! a = {single([-4 0 0; 4 0 0]), single([0 1; 8 2]), single([1; 1]), single([8 0 1]), single(1), single(2), 1};
%! assert (size (gridder (a{:})), [8 0 1 2]);
%! a{4} = single ([8 3 0]);
%! assert (size (gridder (a{:})), [8 3 0 2]);

## 1-D mode with more columns than Interp1 can count.
%!test
%! d = single (zeros (0, 2^31));
%! a = {single(zeros (0, 3)), d, single(zeros (0, 1)), single([0 1 1]), single(1), single(2)};
%! K = gridder (a{:});
%! assert (size (K), [0 1 1 2^31]);
%! assert (call_message (@() gridder (a{:}, 1), 1), "gridder: InputData is too large for the 1-D mode.");

## Inputs of every wrong kind in every position: an error naming the problem.
%!test
%! good = {single([0 0 0]), single(1), single(1), single([8 8 8]), single(2), single(2.5)};
%! junk = {{}, {1, 2, 3}, struct("a", {1, 2, 3}), "abc", @sin, int32([1 2 3]), true(1, 3), [], ...
%!         single([]), zeros(1, 3, 0), sparse([1 2 3]), single(zeros(3, 3)), uint8(zeros(1, 3))};
%! for p = 1:6
%!   for j = 1:numel (junk)
%!     a = good;
%!     a{p} = junk{j};
%!     msg = call_message (@() assert (class (gridder (a{:})), "single"));
%!     assert (isempty (msg) || strncmp (msg, "gridder: ", 9), msg);
%!   endfor
%! endfor

## Random shapes, classes, complexity and values, with NaN and huge entries.
%!test
%! rand ("seed", 3); randn ("seed", 3);
%! classes = {"single", "double"};
%! for trial = 1:300
%!   M = randi ([0 6]); N = randi ([0 3]);
%!   kc = randi ([2 4]); wc = randi ([1 2]);
%!   kpos = (rand (M, kc) - 0.5) * 20;
%!   kpos(rand (size (kpos)) < 0.1) = NaN;
%!   kpos(rand (size (kpos)) < 0.05) = 1e35;
%!   d = randn (M + (rand < 0.1), N);
%!   if (rand < 0.5) d = complex (d, randn (size (d))); endif
%!   w = randn (M, wc);
%!   if (rand < 0.3) w = complex (w, 1); endif
%!   sz = randi ([0 12], 1, 3) .* (rand (1, 3) < 0.9);
%!   os = 0.5 + 2 * rand;
%!   W = 1 + 5 * rand;
%!   a = {kpos, d, w, sz, os, W};
%!   for p = 1:6
%!     if (rand < 0.92) a{p} = single (a{p}); endif
%!   endfor
%!   if (rand < 0.3) a{end + 1} = rand < 0.5; endif
%!   [msg, K] = call_message (@() gridder (a{:}));
%!   if (isempty (msg))
%!     assert (class (K), "single");
%!     Ks = sz;
%!     Ks(sz >= 2) = fix (single (sz(sz >= 2)) * single (os));
%!     assert (numel (K), prod (Ks) * N);
%!   else
%!     assert (strncmp (msg, "gridder: ", 9), msg);
%!   endif
%! endfor

## Shape, value and argument mutations of valid calls: 3-D real, complex data
## and weights on an oversampled 2-D grid, and the 1-D mode with its flag.
%!test
%! kpos = single ([0 0 0; 0.5 -1 1; -1 0.5 -1]);
%! calls = {{kpos, single([1 2; 5 0; 7 1]), single([1; 1; 2]), single([4 4 4]), single(1), single(2)}, ...
%!          {kpos, single([1+2i; -3; 1i]), single([1; 2i; 1]), single([6 5 1]), single(1.5), single(2.5)}, ...
%!          {single([-4 0 0; 0 0 0; 4 0 0]), single([0; 4; 8]), single([1; 1; 1]), single([8 1 1]), ...
%!           single(1), single(2), 1}, ...
%!          {kpos, single([1 1i; 2 0; 3 -1]), single(ones(3, 1)), single([5 2 1]), single(2), single(3), true}};
%! sweep_inputs ("gridder", calls, 1);
