## brenvik under hostile inputs: a clear error with the data untouched, or a
## valid in-place result.

%!shared win
%! win = @(N, s, S) (0.54 + 0.46 * cos (2 * acos ((1 - min (max (s, 0), 0.915) - 0.54) / 0.46) ...
%!         * ((0:N-1) - floor (N/2)) / max (S, 1))) .* ((0:N-1) - floor (N/2) >= -floor (S/2) ...
%!         & (0:N-1) - floor (N/2) <= ceil (S/2) - 1);

## Sampled sizes that are negative, not a number, infinite or beyond 32 bits.
%!test
%! x = single (rand (4, 4, 2));
%! x0 = x + 0;
%! for bad = {NaN, Inf, -Inf, -1, -1e10, 2^31, 1e20}
%!   for k = 1:3
%!     S = [4 4 2];
%!     S(k) = bad{1};
%!     assert (call_message (@() brenvik (x, [], S)), "brenvik: The sampled size must be between 0 and 2147483647.");
%!     assert (x, x0);
%!   endfor
%! endfor

## Wrong kinds of data and parameters; sparse parameters hold only their nonzeros.
%!error <The data must be of type single\.> brenvik (true (3))
%!error <The data must be of type single\.> brenvik (int8 (3))
%!error <The data must be of type single\.> brenvik ("abc")
%!error <The data must be of type single\.> brenvik ({single(1)})
%!error <The data must be of type single\.> brenvik (struct ("a", single (1)))
%!error <The data must be of type single\.> brenvik (@sin)
%!error <The filter strength must not be sparse\.> brenvik (single (1), sparse ([1 0 1]))
%!error <The filter strength must be of type double\.> brenvik (single (1), "abc")
%!error <The filter strength must be of type double\.> brenvik (single (1), {1, 2, 3})
%!error <The filter strength must be of type double\.> brenvik (single (1), true (1, 3))
%!error <The sampled size must not be sparse\.> brenvik (single (1), [], sparse ([1 0 1]))
%!error <The filter strength must be a row vector with 3 elements$> brenvik (single (1), ones (1, 3, 2))
%!error <The filter strength must not be NaN\.> brenvik (single (1), [NaN NaN NaN])

## Empty data with long first axes: nothing to weight, no windows made for them.
%!test
%! for d = {[1e6 1e6 0], [1e6 1e6 1 0]}
%!   x = zeros (d{1}, "single");
%!   brenvik (x, [0.2 0.3 0.4], []);
%!   assert (size (x), d{1});
%! endfor

## Infinite strengths clamp; complex parameters count by their real parts; a
## sampled size at the 32-bit limit gives an almost flat window.
%!test
%! x = ones (8, 1, "single");
%! brenvik (x, [Inf -Inf -Inf], [8 1 1]);
%! assert (double (x'), win (8, 0.915, 8), 2e-6);
%! y = ones (8, 1, "single");
%! brenvik (y, [0.5+2i 0 0], [6+1i 1 1]);
%! assert (double (y'), win (8, 0.5, 6), 2e-6);
%! z = ones (6, 1, "single");
%! brenvik (z, [], [2147483647 1 1]);
%! assert (double (z'), ones (1, 6), 1e-6);

## Non-finite samples are weighted like any other.
%!test
%! x = single ([NaN Inf -Inf 1]');
%! brenvik (x, [], [4 1 1]);
%! assert (isnan (x(1)));
%! assert (x(2:4)', single ([Inf -Inf 1]) .* single (win (4, 0.5, 4)(2:4)));

## Random shapes, strengths and sampled sizes against the closed form.
%!test
%! rand ("seed", 21);
%! for t = 1:200
%!   d = 1 + floor (rand (1, 2 + floor (rand () * 4)) * 7);
%!   if (rand () < 0.1)
%!     d(1 + floor (rand () * numel (d))) = 0;
%!   endif
%!   s = rand (1, 3) * 1.4 - 0.2;
%!   S = floor (rand (1, 3) * 10);
%!   x = single (rand ([d 1]) + 0.1);
%!   if (rand () < 0.5)
%!     x = complex (x, single (rand ([d 1])));
%!   endif
%!   x0 = double (x);
%!   sz = size (x);
%!   sz(end+1:3) = 1;
%!   w = win (sz(1), s(1), S(1))' .* win (sz(2), s(2), S(2)) .* reshape (win (sz(3), s(3), S(3)), 1, 1, []);
%!   brenvik (x, s, S);
%!   assert (size (x), size (x0));
%!   if (numel (x) > 0)
%!     assert (double (x), x0 .* w, 1e-6);
%!   endif
%! endfor

## Shape, value and argument mutations of valid calls (in place, no outputs):
## defaults, complex data with both parameters, an omitted strength.
%!test
%! rand ("seed", 8);
%! calls = {{single(rand(8, 7))}, ...
%!          {complex(single(rand(9, 6, 5)), single(rand(9, 6, 5))), [0.3 0.6 0.9], [7 6 4]}, ...
%!          {single(rand(4, 4, 2, 3)), [], [4 3 2]}, ...
%!          {single(rand(6, 1)), [0.5 0 0], []}};
%! sweep_inputs ("brenvik", calls, 0);
