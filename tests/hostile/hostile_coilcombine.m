## coilcombine under hostile inputs: a clear error or a valid result.

%!shared rss, pc
%! rss = @(x, dim) sqrt (sum (abs (double (x)).^2, dim));
%! pc = @(x, dim) rss (x, dim) .* exp (1i * angle (sum (mean (abs (double (x)), 10) .* double (x), dim)));

## More than 13 dimensions do not fit the dimension vector.
%!error <Data has more than 13 dimensions\.> coilcombine (zeros ([ones(1, 13), 2], "single"), 1)
%!error <Data has more than 13 dimensions\.> coilcombine (zeros ([2, ones(1, 12), 2], "single"), 1, 2)

## Dim and Method values that are not a number, infinite or huge.
%!error <Dim must be bigger than 0$> coilcombine (single (ones (2, 2)), NaN)
%!error <Dim must be bigger than 0$> coilcombine (single (ones (2, 2)), -Inf)
%!error <Dim is bigger than the number dimensions of Data$> coilcombine (single (ones (2, 2)), Inf)
%!error <Dim is bigger than the number dimensions of Data$> coilcombine (single (ones (2, 2)), 1e300)
%!error <Unknown Method$> coilcombine (single (ones (2, 2)), 1, NaN)
%!error <Unknown Method$> coilcombine (single (ones (2, 2)), 1, Inf)
%!error <Unknown Method$> coilcombine (single (ones (2, 2)), 1, -1e300)

## Wrong kinds; sparse parameters hold only their nonzeros.
%!error <Data must be of type single\.> coilcombine ("abc")
%!error <Data must be of type single\.> coilcombine ({single(1)})
%!error <Data must be of type single\.> coilcombine (true (2))
%!error <Data must be of type single\.> coilcombine (@sin)
%!error <Dim must not be sparse\.> coilcombine (single (1), sparse (1))
%!error <Method must not be sparse\.> coilcombine (single (1), 1, sparse (1))
%!error <Dim must be of type double\.> coilcombine (single (1), true)
%!error <Dim must be of type double\.> coilcombine (single (1), "a")
%!error <Method must be of type double\.> coilcombine (single (1), 1, {1})

## Empty dimensions elsewhere, non-finite samples.
%!test
%! y = coilcombine (zeros (0, 3, 4, "single"), 2);
%! assert (size (y), [0 1 4]);
%! y = coilcombine (zeros (3, 2, 0, 5, "single"), 4, 2);
%! assert (size (y), [3 2 0]);
%! x = single ([1 NaN; 2 Inf; 3 4]);
%! y = coilcombine (x, 2);
%! assert (isnan (y(1)) && isinf (y(2)) && y(3) == 5);
%! y = coilcombine (x, 2, 2);
%! assert (isnan (y(1)) && abs (y(3)) == 5);

## Random shapes, dimensions and methods against the references.
%!test
%! randn ("seed", 31);
%! rand ("seed", 31);
%! for t = 1:150
%!   d = 1 + floor (rand (1, 2 + floor (rand () * 10)) * 3);
%!   x = single (randn ([d 1]));
%!   if (rand () < 0.5)
%!     x = complex (x, single (randn ([d 1])));
%!   endif
%!   dim = 1 + floor (rand () * ndims (x));
%!   if (rand () < 0.5)
%!     assert (double (coilcombine (x, dim)), rss (x, dim), -1e-5);
%!   else
%!     assert (double (coilcombine (x, dim, 2)), pc (x, dim), -1e-4);
%!   endif
%! endfor

## Mutations of valid calls: defaults, both methods, real and complex data,
## combining along and across the extra-attribute dimension.
%!test
%! randn ("seed", 43);
%! rnd = @(varargin) single (randn (varargin{:}) + 1i * randn (varargin{:}));
%! calls = {{rnd(3, 2, 2, 3)}, ...
%!          {single(randn([4 3 1 2 1 1 1 1 1 2])), 2, 2}, ...
%!          {rnd(3, 4, 2), 3, 1}, ...
%!          {rnd([2 3 1 2 1 1 1 1 1 3]), 10, 2}};
%! sweep_inputs ("coilcombine", calls, 1);
