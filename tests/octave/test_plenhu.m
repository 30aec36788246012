## plenhu: entry checks in their order, output shapes and classes, the sorting
## modes against brute-force Octave references, cardiac interpolation against
## Octave's interp1, and the label converters (through plenhu_probe) against
## Octave's own class conversions.

%!shared D, I, L, E, pos, line_of
%! D = single (reshape (1:12, 4, 3));
%! I = 1:3;
%! L = struct ("typ", ones (3, 1), "ky", [0; 1; 2]);
%! E = {[], [], [], []};
%! ## Position (1-based) of each selected value among the distinct selected values.
%! pos = @(c, sel) lookup (unique (c(sel)), c(sel));
%! ## Line (1-based) of each profile, no ky/kz ranges, labels with every field.
%! line_of = @(S, sel, d) sub2ind (d(2:12), S.ky(sel) - min (S.ky(sel)) + 1, ...
%!   S.kz(sel) - min (S.kz(sel)) + 1, pos (S.chan, sel), pos (S.dyn, sel), pos (S.card, sel), ...
%!   pos (S.echo, sel), pos (S.loca, sel), pos (S.mix, sel), pos (S.extr1, sel), ...
%!   pos (S.extr2, sel), pos (S.aver, sel));

## Counts.
%!error <There must be at least 7 inputs\.> plenhu (D, I, L, [], [], [])
%!error <Too many input arguments\.> plenhu (D, I, L, [], [], [], [], [], [], [], [], [], [])
## Optional inputs, in the order they are checked.
%!error <Samples must be a matrix with 3 columns> plenhu (D, I, L, E{:}, [1; 2; 3])
%!error <Samples must be a matrix with 3 columns> plenhu (D, I, L, E{:}, ones (1, 3, 2))
%!error <Samples must have 1 row> plenhu (D, I, L, E{:}, ones (2, 3))
%!error <Samples must be of type double\.> plenhu (D, I, L, E{:}, int32 ([1 2 3]))
%!error <NoZeroPad must be a vector with length 2> plenhu (D, I, L, E{:}, [], logical ([1 0 1]))
%!error <NoZeroPad must be a vector with length 2> plenhu (D, I, L, E{:}, [], true (1, 1, 2))
%!error <NoZeroPad must be of type logical\.> plenhu (D, I, L, E{:}, [], [1 0])
%!error <ProcIdenticalProfs must be a scalar value> plenhu (D, I, L, E{:}, [], [], [0 1])
%!error <ProcIdenticalProfs must be of type double\.> plenhu (D, I, L, E{:}, [], [], int8 (1))
%!error <ProcIdenticalProfs must be either 0, 1 or 2\.> plenhu (D, I, L, E{:}, [], [], 3)
%!error <ProcIdenticalProfs must be either 0, 1 or 2\.> plenhu (D, I, L, E{:}, [], [], -1)
%!error <ProcIdenticalProfs must be either 0, 1 or 2\.> plenhu (D, I, L, E{:}, [], [], NaN)
%!error <ImmediateAveraging must be a scalar value> plenhu (D, I, L, E{:}, [], [], [], [true true])
%!error <ImmediateAveraging must be of type logical\.> plenhu (D, I, L, E{:}, [], [], [], 1)
%!error <FixedKyRange must be a scalar value> plenhu (D, I, L, E{:}, [], [], [], [], [true; true])
%!error <FixedKyRange must be of type logical\.> plenhu (D, I, L, E{:}, [], [], [], [], 1)
%!error <KyOversampling must be a scalar value> plenhu (D, I, L, [], [], [2 2], [])
%!error <KyOversampling must be of type double\.> plenhu (D, I, L, [], [], single (2), [])
%!error <KzOversampling must be a scalar value> plenhu (D, I, L, [], [], [], [2 2])
%!error <KzOversampling must be of type double\.> plenhu (D, I, L, [], [], [], true)
%!error <KyRange must be a vector with 2 elements> plenhu (D, I, L, [1 2 3], [], [], [])
%!error <KyRange must be a vector with 2 elements> plenhu (D, I, L, ones (1, 1, 2), [], [], [])
%!error <KyRange must be of type double\.> plenhu (D, I, L, int32 ([1 2]), [], [], [])
%!error <KyRange must not be sparse\.> plenhu (D, I, L, sparse ([1 2]), [], [], [])
%!error <KyRange values must lie within the 32-bit integer range\.> plenhu (D, I, L, [NaN 1], [], [], [])
%!error <KyRange values must lie within the 32-bit integer range\.> plenhu (D, I, L, [-1 2^31], [], [], [])
%!error <KzRange must be a vector with 2 elements> plenhu (D, I, L, [], 1, [], [])
%!error <KzRange must be of type double\.> plenhu (D, I, L, [], "ab", [], [])
%!error <KzRange values must lie within the 32-bit integer range\.> plenhu (D, I, L, [], [-Inf 0], [], [])
## Required inputs.
%!error <The Labels must be a struct\.> plenhu (D, I, {1}, E{:})
%!error <Data must be of type single\.> plenhu (double (D), I, L, E{:})
%!error <DataInd must be of type uint32, single or double\.> plenhu (D, int32 (I), L, E{:})
%!error <DataInd must not be sparse\.> plenhu (D, sparse (I), L, E{:})
%!error <DataInd cannot be empty\.> plenhu (D, [], L, E{:})
%!error <DataInd cannot be empty\.> plenhu (D, zeros (1, 0), L, E{:})
%!error <DataInd cannot be empty\.> plenhu (D, zeros (1, 0, 3), L, E{:})
%!error <Labels must have a field typ\.> plenhu (D, I, struct ("ky", [0; 1; 2]), E{:})
%!error <Labels must have a field typ\.> plenhu (D, I, struct ("typ", {}), E{:})
%!error <Datatype not supported\.> plenhu (D, I, struct ("typ", ones (3, 1), "rr", true (3, 1)), E{:})
%!error <Datatype not supported\.> plenhu (D, I, struct ("typ", ones (3, 1), "ky", int64 ([1; 2; 3])), E{:})
%!error <Datatype not supported\.> plenhu (D, I, struct ("typ", {{1; 2; 3}}), E{:})
## What the sort would read must exist.
%!error <Labels\.typ must be a column vector\.> plenhu (D, I, struct ("typ", [1 1 1]), E{:})
%!error <Labels\.ky must have at least as many rows as Labels\.typ\.> plenhu (D, I, struct ("typ", ones (3, 1), "ky", [1 2 3]), E{:})
%!error <Labels\.rr must have at least as many rows as Labels\.typ\.> plenhu (D, I, struct ("typ", ones (3, 1), "rr", zeros (3, 0)), E{:})
%!error <Labels\.typ cannot be empty\.> plenhu (D, I, struct ("typ", zeros (0, 1)), E{:})
%!error <DataInd entries must lie between 1 and the number of labels\.> plenhu (D, [1 0], L, E{:})
%!error <DataInd entries must lie between 1 and the number of labels\.> plenhu (D, uint32 ([4 1]), L, E{:})
%!error <DataInd entries must lie between 1 and the number of labels\.> plenhu (D, [1 NaN], L, E{:})
%!error <Data holds fewer profiles than DataInd has entries\.> plenhu (D, [1 2 3 1], L, E{:})
%!error <Data holds fewer profiles than DataInd has entries\.> plenhu (zeros (4, 0, "single"), 1, L, E{:})
## Geometry that has no lines or leaves measured lines outside the output.
%!error <The fitted ky range \(KyRange, Samples\) holds no lines\.> plenhu (D, I, L, [5 2], [], [], [])
%!error <The fitted ky range \(KyRange, Samples\) holds no lines\.> plenhu (D, I, L, [0 2], [], [], [], [1 0 1])
%!error <The fitted kz range \(KzRange, Samples\) holds no lines\.> plenhu (D, I, L, [], [0 0], [], [], [1 8 0])
%!error <Measured ky values lie outside the fitted KyRange\.> plenhu (D, I, L, [0 1], [], [], [])
%!error <Measured ky values lie outside the fitted KyRange\.> plenhu (D, I, L, [-1 1], [], [], [], [1 3 1], [], [], [], true)
%!error <Measured kz values lie outside the fitted KzRange\.> plenhu (D, I, L, [], [1 4], [], [])
%!error <The sorted output would be too large\.> plenhu (D, I, L, [-2^30 2^30], [], [], [])
%!error <The sorted output would be too large\.> plenhu (D, I, L, [0 2], [], [], [], [1 -1 1])

## The first failing check decides the message.
%!error <Samples must have 1 row> plenhu (D, I, {1}, [1 2 3], [], [2 2], [], ones (2, 3), [1 0], 7)
%!error <ProcIdenticalProfs must be either> plenhu (D, I, L, [1 2 3], [], [], [], [], [], 7)
%!error <KyOversampling must be a scalar value> plenhu (double (D), I, {1}, [1 2 3], [], [2 2], [])
%!error <The Labels must be a struct\.> plenhu (double (D), int32 (I), {1}, E{:})
%!error <Data must be of type single\.> plenhu (double (D), int32 (I), L, E{:})

## Empty Data: two empty real single outputs of its size, nothing else examined.
%!test
%! [O, X] = plenhu (zeros (0, 5, "single"), I, L, E{:});
%! assert (size (O), [0 5]);
%! assert (size (X), [0 5]);
%! assert (class (O), "single");
%! assert (class (X), "single");
%! [O, X] = plenhu (complex (zeros (0, 2, 3)), "x", {1}, [1 2 3], {}, "a", -1, 7, 8, 9, 10, 11);
%! assert (size (O), [0 2 3]);
%! assert (isreal (O) && isreal (X) && isa (X, "single"));
%! O = plenhu ([], I, L, E{:});
%! assert (size (O), [0 0]);

## Shapes and classes of both outputs, real and complex, one or two outputs.
%!test
%! S = struct ("typ", ones (3, 1), "ky", [-2; 0; 2], "kz", [1; 1; 1], "chan", [4; 4; 4]);
%! for cplx = [false true]
%!   Dat = D;
%!   if (cplx)
%!     Dat = complex (D, -D);
%!   endif
%!   [O, X] = plenhu (Dat, I, S, E{:});
%!   assert (size (O, 1:12), [4 5 1 1 1 1 1 1 1 1 1 1]);
%!   assert (size (X, 1:12), [1 5 1 1 1 1 1 1 1 1 1 1]);
%!   assert (class (O), "single");
%!   assert (iscomplex (O), cplx);
%!   assert (class (X), "uint32");
%!   assert (isreal (X));
%!   assert (X(:)', uint32 ([1 0 2 0 3]));
%!   assert (O(:, [1 3 5]), Dat);
%!   assert (O(:, [2 4]), zeros (4, 2, "single"));
%!   assert (plenhu (Dat, I, S, E{:}), O);
%! endfor

## A scalar labels struct with one label and one sample.
%!test
%! [O, X] = plenhu (single (5), uint32 (1), struct ("typ", 1), E{:});
%! assert (O, single (5));
%! assert (X, uint32 (1));

## Overwrite and average against brute-force references on random labels,
## with repeated, unsorted and unselected labels; real and complex data.
%!test
%! rand ("seed", 3);
%! randn ("seed", 3);
%! nl = 400;  ns = 5;  np = 700;
%! r = @(k) floor (rand (nl, 1) * k);
%! S = struct ("typ", ones (nl, 1), "mix", r(2), "dyn", 3 * r(3), "card", r(2), ...
%!   "echo", r(2), "loca", 1 + r(2), "chan", r(4), "extr1", r(2), "extr2", r(2), ...
%!   "ky", r(9) - 4, "kz", r(3), "aver", r(2));
%! sel = 1 + floor (rand (1, np) * (nl - 10));
%! Dat = single (complex (randn (ns, np + 3), randn (ns, np + 3)));
%! d = [ns, numel(unique (S.ky(sel))) + 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0];
%! d(2) = max (S.ky(sel)) - min (S.ky(sel)) + 1;
%! d(3) = max (S.kz(sel)) - min (S.kz(sel)) + 1;
%! f = {"chan", "dyn", "card", "echo", "loca", "mix", "extr1", "extr2", "aver"};
%! for k = 1:9
%!   d(3 + k) = numel (unique (S.(f{k})(sel)));
%! endfor
%! ln = line_of (S, sel, d);
%! nlines = prod (d(2:end));
%! want = zeros (ns, nlines, "single");
%! widx = zeros (1, nlines, "uint32");
%! for p = 1:np
%!   want(:, ln(p)) = Dat(:, p);
%!   widx(ln(p)) = sel(p);
%! endfor
%! [O, X] = plenhu (Dat, sel, S, E{:});
%! assert (size (O, 1:12), d);
%! assert (reshape (O, ns, []), want);
%! assert (X(:), widx(:));
%! O = plenhu (real (Dat), single (sel), S, E{:});
%! assert (reshape (O, ns, []), real (want));
%! ## Average: sums per line in profile order, divided by the count.
%! cnt = accumarray (ln(:), 1, [nlines 1])';
%! sums = zeros (ns, nlines, "single");
%! for p = 1:np
%!   sums(:, ln(p)) += Dat(:, p);
%! endfor
%! want = sums ./ max (cnt, 1);
%! [O, X] = plenhu (Dat, sel, S, E{:}, [], [], 1);
%! assert (reshape (O, ns, []), want, -4 * eps ("single"));
%! assert (X(:), widx(:));

## KyRange and KzRange fitted with Samples: lines at ky - first + 1.
%!test
%! S = struct ("typ", ones (4, 1), "ky", [-20; 20; 0; 7], "kz", [0; 0; 1; -1]);
%! Dat = single (magic (4));
%! for c = {{[-64 63], [1 128 3], -64, 128}, {[-20 40], [1 128 3], -64, 128}, ...
%!          {[-20 40], [], -20, 61}, {[-64.7 63.9], [], -64, 128}, ...
%!          {[-100 27], [1 128 3], -100, 200}}
%!   [rng, smp, first, nky] = c{1}{:};
%!   O = plenhu (Dat, 1:4, S, rng, [-1 1], [], [], smp);
%!   assert (size (O, 1:3), [4 nky 3]);
%!   want = zeros (4, nky, 3, "single");
%!   for p = 1:4
%!     want(:, S.ky(p) - first + 1, S.kz(p) + 2) = Dat(:, p);
%!   endfor
%!   assert (O, want);
%! endfor
%! ## FixedKyRange keeps a range of the right length as it is; NoZeroPad ignores it.
%! O = plenhu (Dat, 1:4, S, [-100 27], [], [], [], [1 128 3], [], [], [], true);
%! assert (size (O, 2), 128);
%! assert (O(:, 101, 3), Dat(:, 3));
%! O = plenhu (Dat, 1:4, S, [-64 63], [-5 5], [], [], [1 128 11], [true false]);
%! assert (size (O, 1:3), [4 41 11]);
%! assert (O(:, 21, 7), Dat(:, 3));
%! ## The oversampling inputs play no part.
%! assert (plenhu (Dat, 1:4, S, [], [], 2, 3), plenhu (Dat, 1:4, S, [], [], [], []));

## ImmediateAveraging averages repeated averages; a 3 x 1 DataInd sorts one profile.
%!test
%! S = struct ("typ", ones (4, 1), "ky", [0; 0; 1; 1], "aver", [0; 1; 0; 1]);
%! Dat = single ([1 3 10 20]);
%! O = plenhu (Dat, 1:4, S, E{:});
%! assert (size (O, 1:12), [1 2 1 1 1 1 1 1 1 1 1 2]);
%! [O, X] = plenhu (Dat, 1:4, S, E{:}, [], [], [], true);
%! assert (size (O, 1:12), [1 2 ones(1, 10)]);
%! assert (O(:)', single ([2 15]));
%! assert (X(:)', uint32 ([2 4]));
%! ## The mode is truncated toward zero: 1.7 averages, -0.5 overwrites.
%! assert (plenhu (Dat, 1:4, S, E{:}, [], [], 1.7, true), O);
%! O = plenhu (Dat, [1 1 3], S, E{:}, [], [], -0.5);
%! assert (O(:)', single ([3 10]));
%! O = plenhu (Dat, [1 1 3], S, E{:}, [], [], 1);
%! assert (O(:)', single ([2 10]));
%! [O, X] = plenhu (Dat, [1; 2; 3], S, E{:});
%! assert (O, single (1));
%! assert (X, uint32 (1));
%! ## Fewer DataInd entries than profiles: only the first profiles are read.
%! O = plenhu (Dat, [3 4], S, E{:});
%! assert (O(:)', single ([1 3]));
%! O = plenhu (Dat, [2.9 1], S, E{:}, [], [], 0);
%! assert (O(:)', single ([3 1]));

## Cardiac interpolation against Octave's interp1: linear through two phases,
## pchip through four, extrapolating, in any arrival order; complex data.
%!test
%! rand ("seed", 5);
%! randn ("seed", 5);
%! ns = 64;
%! ## Five cardiac bins (card 0..4 among all labels); profiles on card 2: target 0.5.
%! for c = {{[20 60], "linear"}, {[60 20], "linear"}, {[70 90], "linear"}, ...
%!          {[10 35 62 80], "pchip"}, {[80 10 62 35], "pchip"}, {[5 15 25 45], "pchip"}}
%!   [rtop, method] = c{1}{:};
%!   n = numel (rtop);
%!   S = struct ("typ", ones (n + 4, 1), "card", [2 * ones(n, 1); 0; 1; 3; 4], ...
%!     "rtop", [rtop(:); 0; 0; 0; 0], "rr", [100 * ones(n, 1); 1; 1; 1; 1]);
%!   Dat = single (complex (randn (ns, n), randn (ns, n)));
%!   [O, X] = plenhu (Dat, 1:n, S, E{:}, [], [], 2);
%!   ph = single (rtop) / single (100);
%!   [phs, k] = sort (ph);
%!   want = interp1 (double (phs), double (Dat(:, k)).', 0.5, method, "extrap").';
%!   assert (double (O(:)), want, 1e-4 * max (abs (want)));
%!   assert (X, uint32 (n));
%! endfor

## Cardiac: beyond the fourth profile only the index changes; an rr of 0 copies;
## three distinct phases keep the two-profile line.
%!test
%! S = struct ("typ", ones (9, 1), "card", [1; 1; 1; 1; 1; 1; 0; 2; 3], ...
%!   "rtop", int16 ([20; 60; 90; 95; 30; 0; 0; 0; 0]), "rr", [100; 100; 100; 100; 100; 0; 1; 1; 1]);
%! Dat = single ([1 5 9 2 100 -7; 2 6 1 3 200 -8]);
%! lin = 0.5625 * Dat(:, 1) + 0.4375 * Dat(:, 2);
%! assert (plenhu (Dat, 1:2, S, E{:}, [], [], 2), lin, 1e-5);
%! assert (plenhu (Dat, 1:3, S, E{:}, [], [], 2), lin, 1e-5);
%! p4 = plenhu (Dat, 1:4, S, E{:}, [], [], 2);
%! [O, X] = plenhu (Dat, 1:5, S, E{:}, [], [], 2);
%! assert (O, p4);
%! assert (X, uint32 (5));
%! assert (plenhu (Dat(:, [1 6]), [1 6], S, E{:}, [], [], 2), Dat(:, 6));
%! assert (plenhu (Dat, [1 1], S, E{:}, [], [], 2), Dat(:, 1));

## The label converters, through plenhu_probe, in a process of their own: two
## MEX files in one process trip the sanitizer's one-definition check on the
## interleaved-complex marker that every MEX file exports.
%!test
%! here = fileparts (file_in_loadpath ("test_plenhu.m"));
%! cases = fullfile (here, "..", "mex", "plenhu_probe");
%! probe = fileparts (file_in_loadpath ("plenhu_probe.mex"));
%! cmd = sprintf ("\"%s\" --norc --no-history --no-window-system --path \"%s\" --path \"%s\" --eval \"exit (! test ('plenhu_probe_cases', 'quiet', stdout))\"", ...
%!   fullfile (OCTAVE_HOME (), "bin", "octave-cli"), probe, cases);
%! [status, out] = system (cmd);
%! assert (status, 0, out);
