## brenvik: in-place separable raised-cosine taper. References: worked windows
## to four decimals, and the closed form 0.54 + 0.46 cos(2 phi c / S) with
## cos(phi) = (1 - s - 0.54) / 0.46, c = i - floor(N/2) in
## [-floor(S/2), ceil(S/2) - 1], written out here in Octave.

%!shared win
%! win = @(N, s, S) (0.54 + 0.46 * cos (2 * acos ((1 - min (max (s, 0), 0.915) - 0.54) / 0.46) ...
%!         * ((0:N-1) - floor (N/2)) / max (S, 1))) .* ((0:N-1) - floor (N/2) >= -floor (S/2) ...
%!         & (0:N-1) - floor (N/2) <= ceil (S/2) - 1);

## A column of ones shows the axis-1 window itself.
%!test
%! cases = {8, [], [], [0.5 0.6879 0.8508 0.9611 1 0.9611 0.8508 0.6879];
%!          8, [], [4 1 1], [0 0 0.5 0.8508 1 0.8508 0 0];
%!          7, [], [], [0.6086 0.8086 0.9494 1 0.9494 0.8086 0.6086];
%!          6, [0 0.5 0.5], [4 1 1], [0 1 1 1 1 0];
%!          4, [], [0 1 1], [0 0 0 0]};
%! for k = 1:rows (cases)
%!   [N, s, S, want] = cases{k, :};
%!   x = ones (N, 1, "single");
%!   brenvik (x, s, S);
%!   assert (double (x'), want, 5e-5);
%! endfor

## Real and complex data weighted in place by wx(x) wy(y) wz(z), alike in every
## volume; variables sharing the data see the change.
%!test
%! rand ("seed", 5);
%! d = [9 6 5 3];
%! s = [0.3 0.6 0.9];
%! S = [7 6 4];
%! w = win (d(1), s(1), S(1))' .* win (d(2), s(2), S(2)) .* reshape (win (d(3), s(3), S(3)), 1, 1, []);
%! for cplx = [false true]
%!   x = single (rand (d) - 0.5);
%!   if (cplx)
%!     x = complex (x, single (rand (d) - 0.5));
%!   endif
%!   x0 = x + 0;
%!   alias = x;
%!   brenvik (x, s, S);
%!   assert (x, single (double (x0) .* w), -2e-6);
%!   assert (alias, x);
%! endfor

## Defaults: strength 0.5 and the data's own sizes (1 for two-dimensional data).
%!test
%! x = ones (8, 7, "single");
%! brenvik (x);
%! assert (x, single (win (8, 0.5, 8)' .* win (7, 0.5, 7)), -2e-6);
%! y = ones (8, 7, "single");
%! brenvik (y, [], []);
%! assert (y, x);

## Clamped strengths, a truncated sampled size, a zero sampled size.
%!test
%! x = ones (8, 1, "single");
%! brenvik (x, [2 0 0], [8 1 1]);
%! assert (double (x(1)), 0.085, 1e-6);
%! y = ones (5, 1, "single");
%! brenvik (y, [-1 0 0], []);
%! assert (y, ones (5, 1, "single"));
%! z = ones (8, 1, "single");
%! brenvik (z, [], [6.7 1 1]);
%! assert (double (z'), win (8, 0.5, 6), 2e-6);
%! c = single (complex (ones (4), 2 * ones (4)));
%! brenvik (c, [], [4 0 1]);
%! assert (abs (c), single (zeros (4)));

## Zeros stay zeros in both parts, the rest is weighted.
%!test
%! x = single ([0 1; 2 0; 0 3]);
%! x(2, 2) = 1i;
%! w = win (3, 0.5, 3)' .* win (2, 0.5, 2);
%! x0 = x + 0;
%! brenvik (x);
%! assert (x, single (double (x0) .* w), -2e-6);
%! assert (x(1, 1), single (0));

## Empty data: nothing to weight, no message.
%!test
%! x = zeros (0, 4, "single");
%! brenvik (x);
%! assert (size (x), [0 4]);

## Every failure leaves the data untouched.
%!test
%! x = single (complex (rand (4, 4), rand (4, 4)));
%! x0 = x + 0;
%! calls = {{x, single([1 1 1])}, {x, [1 1 1]'}, {x, [1 1 1 1]}, {x, [], int32([1 1 1])}, ...
%!          {x, [], ones(2, 3)}, {x, [], [4 4 1], 1}, {x, [NaN 1 1]}, {x, [], [-1 4 1]}};
%! for c = calls
%!   assert (! isempty (call_message (@() brenvik (c{1}{:}))));
%!   assert (x, x0);
%! endfor

## Asked for an output, it fails before the taper, on real and complex data,
## full and empty: the data is bit for bit as it was.
%!test
%! re = single (reshape (1:16*16*4, 16, 16, 4));
%! for x = {re, complex(re, -re), zeros(0, 3, "single")}
%!   x0 = x{1} + 0;
%!   [msg, y] = call_message (@() brenvik (x{1}, [0.3 0.3 0.3], [16 16 4]), 1);
%!   assert (msg, "brenvik: The taper works in place; its output is undefined.");
%!   assert (isequal (x{1}, x0) && iscomplex (x{1}) == iscomplex (x0));
%! endfor

%!error <There must be at least one input\.> brenvik ()
%!error <Too many input arguments\.> brenvik (single (1), [], [], [])
%!error <The data must be of type single\.> brenvik (ones (3))
%!error <The filter strength must be of type double\.> brenvik (single (1), single ([1 1 1]))
%!error <The filter strength must be a row vector with 3 elements$> brenvik (single (1), [1; 1; 1])
%!error <The filter strength must be a row vector with 3 elements$> brenvik (single (1), [1 1 1 1])
%!error <The sampled size must be of type double\.> brenvik (single (1), [], uint32 ([1 1 1]))
%!error <The sampled size must be a row vector with 3 elements$> brenvik (single (1), [], [1 1])
%!error <The filter strength must not be NaN\.> brenvik (single (1), [0.5 NaN 0.5])
%!error <The sampled size must be between 0 and 2147483647\.> brenvik (single (1), [], [1 -2 1])
