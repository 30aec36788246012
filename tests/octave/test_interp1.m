## Interp1 (through the test MEX interp1_probe) against Octave's own interp1 on
## random sorted positions, for both series layouts, real and complex series.
## Inside [x(1), x(end)] both agree for every method. Outside it the two
## conventions differ: without extrapolation Interp1 leaves 0 where Octave's
## default gives NA, so that case is compared with NA replaced by 0; with
## extrapolation it is compared with Octave's "extrap" option, which also
## continues the end interval's line or polynomial. (Random data never has an
## exactly flat end interval, the one place where the two end-slope rules part.)
## References are computed in double from the single data; the tolerance is a
## few single-precision roundings of the largest term.

%!function [x, Y, xi] = random_case (nx, ny, seed)
%!  rand ("state", seed);
%!  x = single (cumsum (0.2 + rand (1, nx)) - 3);
%!  Y = single (4 * rand (nx, ny) - 2);
%!  span = x(end) - x(1);
%!  inside = x(1) + span * rand (1, 50);
%!  outside = [x(1) - 0.3 * span * rand(1, 8), x(end) + 0.3 * span * rand(1, 8)];
%!  xi = single ([inside, x, outside]);
%!endfunction

%!function want = reference (x, Y, xi, name, extrapolate)
%!  if (extrapolate)
%!    f = @(v) interp1 (double (x), double (v), double (xi(:)), name, "extrap");
%!  else
%!    f = @(v) interp1 (double (x), double (v), double (xi(:)), name);
%!  endif
%!  want = f (real (Y));
%!  if (iscomplex (Y))
%!    want = complex (want, f (imag (Y)));
%!  endif
%!  want(isna (want)) = 0;
%!endfunction

%!function check (got, want)
%!  scale = max (1, max (abs (want(:))));
%!  assert (size (got), size (want));
%!  assert (double (got), want, 4e-6 * scale);
%!endfunction

%!test
%! methods = {"nearest", 1; "linear", 2; "pchip", 3};
%! for nx = [2, 3, 4, 9, 40]
%!   [x, Y, xi] = random_case (nx, 5, nx);
%!   Yc = complex (Y, flipud (Y) + 1);
%!   for m = 1:rows (methods)
%!     for extrapolate = [false, true]
%!       for data = {Y, Yc}
%!         want = reference (x, data{1}, xi, methods{m, 1}, extrapolate);
%!         check (interp1_probe (x, data{1}, xi, methods{m, 2}, 1, extrapolate), want);
%!         check (interp1_probe (x, data{1}.', xi, methods{m, 2}, 0, extrapolate), want.');
%!       endfor
%!     endfor
%!   endfor
%! endfor

## The sorting pattern: four-point pchip series at one query, extrapolating.
%!test
%! rand ("state", 42);
%! randn ("state", 42);
%! x = single (sort (rand (1, 4)) * 3 + (0:3));
%! Y = single (randn (4, 2000));
%! for q = single ([x(1) - 0.5, mean(x(2:3)), x(4), x(4) + 1.25])
%!   want = interp1 (double (x), double (Y), double (q), "pchip", "extrap");
%!   check (interp1_probe (x, Y.', q, 3, 0, true), want.');
%! endfor

## The gridding pattern: linear, series as columns, zero outside the range.
%!test
%! rand ("state", 3);
%! x = single (sort (rand (1, 64)) * 10);
%! Y = single (rand (64, 30));
%! xi = single (linspace (-1, 11, 97));
%! want = interp1 (double (x), double (Y), double (xi), "linear", 0);
%! check (interp1_probe (x, Y, xi, 2, 1, false), want);

%!test
%! assert (interp1_probe (single ([0 1 3]), single ([1 2 5]), single ([0.5 2 4]), 2, 1, true),
%!         single ([1.5; 3.5; 6.5]));
%! assert (interp1_probe (single ([0 2 1]), single ([1 2 5]), single (0.5), 2, 1, true), single (0));
