## serdane on extreme coordinates and parameter vectors: valid results, no crash.

%!test
%! v = single ([0 1e-30 -1e-30 1e30 -1e30 realmax("single") -realmax("single") Inf -Inf NaN]);
%! [X, Y, Z] = ndgrid (v, v, v);
%! [x, y, z] = serdane (X(:)', Y(:)', Z(:)');
%! assert (size (x), [1 numel(X)]);
%! assert (all (isnan (x(isnan (X(:)')))));
%! finite_small = all (abs ([X(:) Y(:) Z(:)]) <= 1, 2)';
%! assert (all (isfinite ([x(finite_small) y(finite_small) z(finite_small)])));

%!test
%! p = nan (1, 354, "single");
%! [x, y, z] = serdane (single ([1 2]), single ([3 4]), single ([5 6]), p);
%! assert (all (isnan ([x y z])));

%!test
%! p = zeros (354, 1, "single");
%! p(1) = 330;
%! [x, y, z] = serdane (single ([10 0]), single ([5 0]), single ([3 0]), p);
%! assert (! any (isfinite ([x(1) y(1) z(1)])));

%!test
%! [x, y, z] = serdane (single (zeros (0, 1)), single (zeros (0, 1)), single (zeros (0, 1)), zeros (1, 354, "single"));
%! assert (size (z), [0 1]);

%!error <must have the same size> serdane (single (zeros (1, 0)), single (zeros (0, 1)), single (zeros (0, 1)))
%!error <must be of type single> serdane ("abc", single (1), single (1))
%!error <must be of type single> serdane (single (1), {1}, single (1))
%!error <must be of type single> serdane (single (1), single (1), struct ())

%!test
%! ## Mutations of valid calls: row and column coordinates, no points, the
%! ## built-in model and a degree-one parameter vector (row and column).
%! rand ("seed", 43);
%! p = zeros (354, 1, "single");
%! p([1 15 183 339]) = [330 3300 3300 3300];
%! c = single (rand (3, 5) * 400 - 200);
%! calls = {{single(1:4), single(4:-1:1), single([0 1 -2 3])}, ...
%!          {c(1, :)', c(2, :)', c(3, :)', p}, ...
%!          {zeros(0, 1, "single"), zeros(0, 1, "single"), zeros(0, 1, "single"), p'}};
%! sweep_inputs ("serdane", calls, 3);
