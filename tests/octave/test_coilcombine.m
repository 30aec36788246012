## coilcombine: root sum of squares against Octave's sqrt (sum (abs (x).^2, dim)),
## and the phase-preserving sum of squares against its definition written in
## Octave: magnitude sqrt (sum (abs (x).^2, dim)), phase of
## sum (w .* x, dim) with w = mean (abs (x), 10) (the mean magnitude over the
## extra-attribute dimension).

%!shared rss, pc
%! rss = @(x, dim) sqrt (sum (abs (double (x)).^2, dim));
%! pc = @(x, dim) rss (x, dim) .* exp (1i * angle (sum (mean (abs (double (x)), 10) .* double (x), dim)));

## Every Dim of a 13-dimensional array, real and complex.
%!test
%! randn ("seed", 1);
%! d = [3 2 2 1 2 1 1 2 1 2 1 1 2];
%! x = single (randn (d));
%! for cplx = [false true]
%!   if (cplx)
%!     x = complex (x, single (randn (d)));
%!   endif
%!   for dim = 1:13
%!     y = coilcombine (x, dim);
%!     assert (class (y), "single");
%!     assert (isreal (y));
%!     assert (size (y), size (rss (x, dim)));
%!     assert (double (y), rss (x, dim), -2e-6);
%!   endfor
%! endfor

## Defaults: Dim 4, Method 1; a 2.7 Dim and a 1.9 Method truncate.
%!test
%! randn ("seed", 2);
%! x = single (complex (randn (64, 64, 1, 8), randn (64, 64, 1, 8)));
%! y = coilcombine (x);
%! assert (size (y), [64 64]);
%! assert (double (y), rss (x, 4), -2e-6);
%! assert (coilcombine (x, 4, 1), y);
%! z = single (randn (5, 4, 3));
%! assert (coilcombine (z, 2.7, 1.9), coilcombine (z, 2));
%! assert (double (coilcombine (z, 3)), rss (z, 3), -2e-6);

## Phase-preserving combination along every dimension of data with an
## extra-attribute dimension of 3, including that dimension itself (whose
## channels then all weigh their mean magnitude).
%!test
%! randn ("seed", 3);
%! d = [4 3 1 5 1 1 2 1 1 3 2];
%! x = single (complex (randn (d), randn (d)));
%! for dim = [1 2 4 7 10 11]
%!   y = coilcombine (x, dim, 2);
%!   assert (size (y), size (rss (x, dim)));
%!   assert (double (y), pc (x, dim), -2e-5);
%! endfor

## One channel: each sample comes back (its magnitude with Method 1).
%!test
%! randn ("seed", 4);
%! x = single (complex (randn (6, 5, 4), randn (6, 5, 4)));
%! one = x(:, 2, :);
%! assert (coilcombine (one, 2, 2), one, -2e-6);
%! assert (coilcombine (one, 2, 1), abs (one), -2e-6);
%! col = x(:, 3, 2);
%! assert (coilcombine (col, 2, 2), col, -2e-6);

## Real data with Method 2: phase 0 where the weighted sum is positive, pi where
## it is negative (pi as a single lies just above pi, so its sine is slightly
## negative).
%!test
%! x = single ([3 -4; 1 -1]);
%! y = coilcombine (x, 1, 2);
%! assert (double (abs (y)), rss (x, 1), -2e-6);
%! assert (abs (double (angle (y))), [0 pi], 1e-6);

## A channel dimension of length 0: no channels, zeros of length 1 there.
%!test
%! for m = [1 2]
%!   y = coilcombine (zeros (3, 0, 2, "single"), 2, m);
%!   assert (size (y), [3 1 2]);
%!   assert (all (y(:) == 0));
%! endfor

## Data is read only; failures leave it as it was.
%!test
%! x = single (complex (rand (3, 4, 2, 5), rand (3, 4, 2, 5)));
%! x0 = x + 0;
%! y = coilcombine (x, 4, 2);
%! assert (x, x0);
%! call_message (@() coilcombine (x, 4, 3));
%! assert (x, x0);

%!error <There must be at least 1 input\.> coilcombine ()
%!error <Too many input arguments\.> coilcombine (single (1), 1, 1, 1)
%!error <Too many output arguments\.> [a, b] = coilcombine (single (ones (2, 2)), 1)
%!error <Data must be of type single\.> coilcombine (ones (2, 2, 2, 2))
%!error <Dim must be of type double\.> coilcombine (single (1), single (1))
%!error <Method must be of type double\.> coilcombine (single (1), 1, int8 (1))
%!error <Dim must be of type double\.> coilcombine (single (1), int8 (1), int8 (1))
%!error <Dim must be real valued\.> coilcombine (single (1), 1i, 1i)
%!error <Method must be real valued\.> coilcombine (single (1), [1 2], 1i)
%!error <Dim must be a scalar\.> coilcombine (single (1), [1 2], [1 2])
%!error <Method must be a scalar\.> coilcombine (single (1), 1, [1 2])
%!error <Dim must be a scalar\.> coilcombine (single (1), ones (1, 1, 2))
%!error <Dim must not be empty\.> coilcombine (single (1), [], 1)
%!error <Method must not be empty\.> coilcombine (single (1), 1, zeros (1, 0))
%!error <Dim is bigger than the number dimensions of Data$> coilcombine (single (ones (2, 2, 2)))
%!error <Dim is bigger than the number dimensions of Data$> coilcombine (single (ones (2, 2, 2)), 4, 7)
%!error <Dim must be bigger than 0$> coilcombine (single (ones (2, 2)), 0)
%!error <Dim must be bigger than 0$> coilcombine (single (ones (2, 2)), -2)
%!error <Dim must be bigger than 0$> coilcombine (single (ones (2, 2)), 0.9)
%!error <Unknown Method$> coilcombine (single (ones (2, 2)), 1, 3)
%!error <Unknown Method$> coilcombine (single (ones (2, 2)), 1, 0)
