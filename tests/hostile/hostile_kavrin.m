## kavrin against hostile inputs: wrong classes in every position, NaN and
## infinite data, empty and oversized arrays, random shapes and sizes. Each call
## must end in a kavrin error or a result of the announced shape, never a crash.

%!shared ok, call, good
%! ## True when a call returned (no message) or failed with one of kavrin's own.
%! ok = @(msg) isempty (msg) || strncmp (msg, "kavrin: ", 8) && numel (msg) > 8;
%! good = {single(ones(4, 4, 1, 2) + 1i), single(ones(4, 8, 1, 2) + 0.5i), single(eye(2)), [4 8 1], ...
%!         single(ones(4, 4, 1, 2)), single(ones(4, 8)), 2};
%! call = @(args) kavrin (args{:});

%!test
%! bad = {int8(1), true, "abc", {1}, struct("a", 1), uint32([4 8 1]), 1 + 2i, sparse(1), @sin, zeros(1, 0, "single")};
%! for k = 1:7
%!   for b = bad
%!     args = good;
%!     args{k} = b{1};
%!     msg = call_message (@() assert (size (call (args)), [4 8]));
%!     assert (ok (msg), msg);
%!   endfor
%! endfor

%!test
%! nan_cases = {{1, NaN}, {2, NaN}, {3, NaN}, {5, NaN}, {6, NaN}, {7, NaN}, {7, Inf}, {7, 0}, {7, -1}, ...
%!              {5, 0}, {6, 0}, {2, Inf}, {1, -Inf}, {3, 0}};
%! for c = nan_cases
%!   args = good;
%!   k = c{1}{1};
%!   args{k} = args{k} * 0 + c{1}{2};
%!   out = call (args);
%!   assert (size (out), [4 8]);
%!   assert (class (out), "single");
%! endfor

%!test
%! ## Sizes beyond what the index arithmetic addresses are refused before any work.
%! huge = {{4, [1 2^31-1 1]}, {4, [2^31-1 2^31-1 2^31-1]}, {4, [1e300 8 1]}, {4, -[4 8 1]}, ...
%!         {1, zeros(2^32, 0, "single")}, {5, zeros(2^32, 0, 1, 2, "single")}, {6, zeros(2^32, 0, "single")}};
%! for c = huge
%!   args = good;
%!   args{c{1}{1}} = c{1}{2};
%!   msg = call_message (@() call (args));
%!   assert (! isempty (msg), "accepted");
%!   assert (ok (msg), msg);
%! endfor

%!test
%! ## Empty arrays in every position.
%! for k = 1:7
%!   for e = {[], single([]), zeros(0, 3), zeros(3, 0, "single"), zeros(0, 0, 0, 2, "single")}
%!     args = good;
%!     args{k} = e{1};
%!     msg = call_message (@() call (args));
%!     assert (ok (msg), msg);
%!   endfor
%! endfor

%!test
%! ## Random shapes, reduction factors, resolutions and optional inputs.
%! rand ("seed", 11);
%! r = @(n) floor (rand () * n) + 1;
%! for it = 1:300
%!   nc = r(3); nloc = r(2);
%!   cd = [r(6), r(6), r(3), nc, 1, 1, 1, nloc, r(2)];
%!   sd = [r(9), r(9), r(4), nc, 1, 1, 1, nloc];
%!   cplx = @(d) single (rand (d) + 1i * (rand () > 0.5) * rand (d) - 0.2 * (rand () > 0.8));
%!   args = {cplx(cd), cplx(sd)};
%!   if (rand () > 0.3)
%!     args{3} = cplx ([nc nc]) + single (nc * eye (nc));
%!     args{4} = [r(8), r(12), r(6)] + 0.5 * (rand () > 0.5);
%!     if (rand () > 0.5)
%!       args(5:7) = {cplx([r(4), r(4), 1, nc]), cplx([sd(1:3), 1, 1, 1, 1, nloc]), 10 ^ (4 * rand () - 2)};
%!     endif
%!   endif
%!   [msg, out] = call_message (@() kavrin (args{:}));
%!   assert (ok (msg), msg);
%!   if (isempty (msg))
%!     if (numel (args) >= 4)
%!       want = [fix(args{4}), 1, cd(5:end)];
%!     else
%!       want = [sd(1:3), 1, cd(5:end)];
%!     endif
%!     assert (size (out, 1:9), want);
%!   endif
%! endfor

%!test
%! ## Output sizes whose alias counts give normal equations that cannot be held
%! ## (a slip of the keyboard for [8 64 4]): refused before the solve takes
%! ## its memory, on the default team and on one thread.
%! cs = @(varargin) complex (single (rand (varargin{:})), single (rand (varargin{:})));
%! assert (call_message (@() kavrin (single (1), single (1), single (1), [1 100000 1])), "kavrin: Out of memory.");
%! for sz = {[8 65535 4], [8 131070 4], [8 4194304 4]}
%!   assert (call_message (@() kavrin (cs (8, 4, 2, 2), cs (8, 8, 4, 2), single (eye (2)), sz{1})),
%!           "kavrin: Out of memory.");
%! endfor
%! code = ["c = complex (single (ones (8, 4, 2, 2)), 1); s = complex (single (ones (8, 8, 4, 2)), 1);", ...
%!         "try, kavrin (c, s, single (eye (2)), [8 4194304 4]); disp ('no error'); catch e, disp (e.message); end;", ...
%!         "disp (regexp (fileread ('/proc/self/status'), 'VmHWM:\\s*(\\d+)', 'tokens'){1}{1})"];
%! [~, out] = system (sprintf ("octave-cli --norc --no-history --no-window-system --path %s --eval \"%s\" 2>/dev/null",
%!                            fileparts (which ("kavrin")), code));
%! out = strsplit (strtrim (out), "\n");
%! assert (out{1}, "kavrin: Out of memory.");
%! ## The refusal comes before any of it is taken: without it, the workers
%! ## fill their candidate lists, 0.8 GB on one thread and gigabytes on many,
%! ## before an allocation fails (the peak resident set, in kB).
%! assert (str2double (out{2}) < 5e5, out{2});

%!test
%! ## Every input of a few valid calls made empty or doubled in each dimension,
%! ## given a non-finite or extreme first element, transposed or swapped with
%! ## another input: R = 2 along y with two inputs, R = 2 along z with real maps
%! ## and a complex noise matrix, the full regularised call, and two locations
%! ## with a further image dimension, reference data and lambda left empty.
%! rand ("seed", 21);
%! c = @(varargin) single (rand (varargin{:}) + 1i * rand (varargin{:}));
%! calls = {{c(4, 2, 1, 2), c(4, 4, 1, 2)}, ...
%!          {c(3, 4, 1, 3), single(rand(3, 4, 2, 3)), c(3) + single(3 * eye(3)), [3 4 2]}, ...
%!          {c(4, 2, 1, 2), c(4, 4, 1, 2), single(eye(2)), [4 4 1], c(3, 2, 1, 2), c(4, 4), 2}, ...
%!          {c(3, 2, 1, 2, 1, 1, 1, 2, 2), c(3, 4, 1, 2, 1, 1, 1, 2), single(eye(2)), [3 4 1], [], ...
%!           single(rand(3, 4, 1, 2)), []}};
%! sweep_inputs ("kavrin", calls, 1);
