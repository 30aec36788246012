## homodyne against malformed, huge, non-finite and randomly shaped inputs:
## each call must end in a "homodyne: ..." error or a valid result.

%!test
%! ## Wrong classes and containers in every position of both modes.
%! bad = {[], "abc", {single(1)}, struct("a", 1), true(2, 2), int8([1 2]), uint32([-20 127]), ...
%!        @sin, single([1 2]), [-20 127], complex([1 2], [0 0]), sparse([0 5]), sparse([-20 127]), ...
%!        NaN(1, 2), [Inf -Inf], [-Inf 300], [1e300 -1e300]};
%! data = single (ones (32, 8, 4));
%! for i = 1:numel (bad)
%!   for pos = 1:4
%!     args = {data, [-10 15], [], []};
%!     args{pos} = bad{i};
%!     msg = call_message (@() assert (isa (homodyne ("filter", args{:}), "single")));
%!     assert (isempty (msg) || strncmp (msg, "homodyne: ", 10), msg);
%!   endfor
%!   for pos = 1:2
%!     args = {single(ones(8, 8)), single(ones(4, 4))};
%!     args{pos} = bad{i};
%!     msg = call_message (@() homodyne ("multiply", args{:}));
%!     assert (isempty (msg) || strncmp (msg, "homodyne: ", 10), msg);
%!   endfor
%! endfor

%!error <kx-range must not be sparse\.> homodyne ("filter", single (ones (32, 1)), sparse ([0 5]), [], [])
%!error <kz-range must not be sparse\.> homodyne ("filter", single (ones (32, 1)), [], [], sparse (1, 2))

%!test
%! ## Odd mode texts: char matrices, long texts, non-ASCII bytes select nothing.
%! x = single (1:8);
%! for mode = {["fil"; "ter"], repmat("filter", 1, 1000), char(200:210), "multiply\n", char(0)}
%!   homodyne (mode{1}, x, [0 3], [], []);
%!   homodyne (mode{1}, x, x);
%!   assert (x, single (1:8));
%! endfor
%! ## The text ends at its first zero byte, as a C string does.
%! c = homodyne (["filter" char(0) "x"], x', [0 3], [], []);
%! assert (c, complex (single (5)));

%!test
%! ## Huge but empty data: sizes beyond 32 bits fail; an axis of 2^31 - 1 with
%! ## no elements gives its crop without touching any weight.
%! assert (call_message (@() homodyne ("filter", zeros (2^31 + 10, 0, "single"), [], [], [])),
%!         "homodyne: Data is too large.");
%! assert (call_message (@() homodyne ("filter", zeros (5e9, 0, "single"), [], [], [])),
%!         "homodyne: Data is too large.");
%! c = homodyne ("filter", zeros (2^31 - 1, 0, "single"), [-20 127], [], []);
%! assert (size (c), [41 0]);
%! homodyne ("multiply", zeros (3e9, 0, "single"), single (ones (2, 2)));
%! x = zeros (4, 0, 3, "single");
%! homodyne ("multiply", x, single (ones (2, 2, 2)));
%! assert (size (x), [4 0 3]);

%!test
%! ## Many dimensions: the filter takes any count, multiply at most 13.
%! x = single (ones ([16 1 1 ones(1, 13) 2]));
%! c = homodyne ("filter", x, [-4 7], [], []);
%! assert (size (c), [9 1 1 ones(1, 13) 2]);
%! k = (-8:7)';
%! w = (k > -4 & k < 0) .* (1 - (k / 4).^2) + (k >= 0 & k < 4) .* (1 + (k / 4).^2) + 2 * (k >= 4);
%! assert (double (x(:, end)), w, 1e-7);
%! assert (call_message (@() homodyne ("multiply", x, x)), "homodyne: Data has more than 13 dimensions.");

%!test
%! ## Non-finite values flow through without harm.
%! x = single ([NaN Inf -Inf 1 0 -0 1e-45 3e38]');
%! x = [x; x];
%! c = homodyne ("filter", x, [-3 7], [], []);
%! assert (numel (c), 7);
%! l = single ([0 NaN Inf 1e-30 1e30 -1 1i 1+1i]');
%! l = [l; l];
%! y = complex (single (1:16)', single (16:-1:1)');
%! homodyne ("multiply", y, l);
%! assert (all (imag (y) == 0));
%! homodyne ("multiply", y, single ([NaN; 2]));

%!test
%! ## Random shapes, classes and ranges; fixed seed.
%! rand ("seed", 42);
%! for t = 1:300
%!   nd = randi (5);
%!   sz = randi ([0 9], 1, max (nd, 2));
%!   sz(1) = max (sz(1), randi ([0 1]));
%!   x = single (rand (sz));
%!   if (rand () < 0.5)
%!     x = complex (x, single (rand (sz)));
%!   endif
%!   r = cell (1, 3);
%!   for a = 1:3
%!     if (rand () < 0.7)
%!       r{a} = round ((rand (1, 2) - [0.8 0.2]) * 20);
%!     endif
%!   endfor
%!   [msg, c] = call_message (@() homodyne ("filter", x, r{:}));
%!   if (isempty (msg))
%!     assert (ndims (c), ndims (x));
%!     assert (size (c)(4:end), size (x)(4:end));
%!   else
%!     assert (strncmp (msg, "homodyne: ", 10), msg);
%!   endif
%!   lsz = sz;
%!   lsz(1:min (3, end)) = randi ([0 5], 1, min (3, numel (sz)));
%!   if (numel (lsz) > 3 && rand () < 0.3)
%!     lsz(4) = randi ([0 3]);
%!   endif
%!   l = complex (single (rand (lsz)), single (rand (lsz)));
%!   msg = call_message (@() homodyne ("multiply", x, l));
%!   assert (isempty (msg) || strncmp (msg, "homodyne: ", 10), msg);
%!   assert (size (x), sz(1:ndims (x)));
%! endfor

%!test
%! ## Data and LowRes sharing one storage: every element becomes its magnitude.
%! x = single ([3+4i, -5, 1i, 0.5-0.5i]);
%! homodyne ("multiply", x, x);
%! assert (real (x), single ([5, 5, 1, sqrt(0.5)]), 1e-6);
%! assert (imag (x), zeros (1, 4, "single"));

%!test
%! ## Mutations of valid calls of both modes: the filter on complex and real
%! ## data with one, two and three ranges (an empty range meaning omitted), and
%! ## multiply in place on equal and resampled sizes, real and complex images.
%! randn ("seed", 43);
%! rnd = @(varargin) single (randn (varargin{:}) + 1i * randn (varargin{:}));
%! calls = {{"filter", rnd(32, 3, 2), [-10 15], [], []}, ...
%!          {"filter", single(randn(16, 8, 1, 1, 3)), [-4 7], [], zeros(0, 3)}, ...
%!          {"filter", rnd(16, 8, 5), [-4 7], [-2 3], [-1 3]}, ...
%!          {"multiply", rnd(8, 6, 3, 2), single(randn(8, 6, 3, 2))}, ...
%!          {"multiply", single(randn(9, 4, 6)), rnd(5, 7, 3)}};
%! sweep_inputs ("homodyne", calls, [1 1 1 0 0]);
