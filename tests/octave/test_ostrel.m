## ostrel: centred crop and zero-pad of the first three dimensions, compared
## with plain Octave indexing: a crop keeps source indices ceil((n-m)/2)+(1:m),
## a pad writes destination indices ceil((m-n)/2)+(1:n).

%!shared src, dst, ref, classes
%! src = @(n, m) (m < n) * ceil ((n - m) / 2) + (1:min (n, m));
%! dst = @(n, m) (m >= n) * ceil ((m - n) / 2) + (1:min (n, m));
%! ref = @(in, mx, my, mz) subsasgn (zeros ([mx, my, mz, size(in)(4:end)], class (in)), ...
%!         substruct ("()", {dst(rows (in), mx), dst(columns (in), my), dst(size (in, 3), mz), ":"}), ...
%!         in(src(rows (in), mx), src(columns (in), my), src(size (in, 3), mz), :));
%! classes = {"single", "double", "uint32", "int32", "uint64", "int64"};

## Every class, real and (where the host has it) complex, odd and even sizes
## growing and shrinking: agrees with indexing, and pad then crop gives it back.
%!test
%! shapes = {[8 6 4 2], 16, 6, 2; [7 5 3], 4, 9, 6; [5 4], 2, 7, 1; ...
%!           [6 7 5 2 3], 11, 2, 8; [1 1 1 2], 4, 3, 2; [9 8], 9, 8, 1};
%! for c = classes
%!   for k = 1:rows (shapes)
%!     [d, mx, my, mz] = shapes{k, :};
%!     x = cast (reshape (1:prod (d), d), c{1});
%!     variants = {x};
%!     if (any (strcmp (c{1}, {"single", "double"})))
%!       variants{end+1} = complex (x, -2 * x);
%!     endif
%!     for v = variants
%!       y = ostrel (v{1}, mx, my, mz);
%!       assert (class (y), c{1});
%!       assert (y, ref (v{1}, mx, my, mz));
%!       big = max ([d(1:2), size(v{1}, 3)], [mx, my, mz]) + [3 2 1];
%!       back = ostrel (ostrel (v{1}, big(1), big(2), big(3)), d(1), d(2), size (v{1}, 3));
%!       assert (back, v{1});
%!       assert (iscomplex (back), iscomplex (v{1}));
%!     endfor
%!   endfor
%! endfor

## 8x6x4x2 complex double to 16 x (kept) x 2.
%!test
%! x = complex (rand (8, 6, 4, 2), rand (8, 6, 4, 2));
%! y = ostrel (x, 16, [], 2);
%! assert (size (y), [16 6 2 2]);
%! assert (y(5:12, :, :, :), x(:, :, 2:3, :));
%! assert (nnz (y([1:4, 13:16], :, :, :)), 0);

## Kept sizes: a copy; a truncated size; an output requested or not.
%!test
%! x = single (rand (8, 8));
%! assert (ostrel (x, [], [], []), x);
%! assert (size (ostrel (x, 10.9, [], [])), [10 8]);
%! ostrel (x, 3, 3, []);
%! assert (ans, x(4:6, 4:6));

## Two-dimensional Data: ZRes 4 adds slices around the plane at slice 3;
## ZRes 1, empty, 1.5 or below 1 keep it a single plane.
%!test
%! x = single (magic (5));
%! y = ostrel (x, [], [], 4);
%! assert (size (y), [5 5 4]);
%! assert (y(:, :, 3), x);
%! assert (nnz (y(:, :, [1 2 4])), 0);
%! for z = {1, [], 1.5, 0.5, 0}
%!   assert (ostrel (x, [], [], z{1}), x);
%! endfor

## A zero size crops everything away; zero volumes copy nothing.
%!test
%! x = rand (4, 5, 6);
%! assert (size (ostrel (x, 0, [], [])), [0 5 6]);
%! assert (size (ostrel (x, 4, 5, 0)), [4 5 0]);
%! assert (size (ostrel (zeros (4, 5, 6, 0), 8, 8, 8)), [8 8 8 0]);

## Size inputs without elements keep the size (1-by-0 included).
%!test
%! x = rand (6, 4, 3);
%! assert (ostrel (x, zeros (1, 0), zeros (0, 1), zeros (0, 0)), x);

## Empty Data of any class: an empty real single array of its size, no checks.
%!test
%! cases = {zeros(0, 3, "int8"), "", logical(zeros(0, 2, 5)), complex(zeros(0, 4)), {}};
%! for c = cases
%!   y = ostrel (c{1}, "a", {1}, 1i);
%!   assert (class (y), "single");
%!   assert (isreal (y));
%!   assert (size (y), size (c{1}));
%! endfor

## Data is read only.
%!test
%! x = single (complex (rand (5, 4), rand (5, 4)));
%! x0 = x;
%! y = ostrel (x, 9, 2, 3);
%! assert (x, x0);

%!error <There must be at least 4 inputs\.> ostrel (single (1), 1, 1)
%!error <Too many input arguments\.> ostrel (single (1), 1, 1, 1, 1)
%!error <XRes must be of type double\.> ostrel (single (1), int32 (1), 1, 1)
%!error <YRes must be of type double\.> ostrel (single (1), 1, single (1), 1)
%!error <ZRes must be of type double\.> ostrel (single (1), 1, 1, true)
%!error <XRes must be of type double\.> ostrel (single (1), int32 (1), 1i, [1 2])
%!error <XRes must be real valued\.> ostrel (single (1), 1i, 1i, 1)
%!error <YRes must be real valued\.> ostrel (single (1), 1, 1i, [1 2])
%!error <ZRes must be real valued\.> ostrel (single (1), 1, 1, 2i)
%!error <XRes must be a scalar\.> ostrel (single (1), [1; 2], 1, 1)
%!error <XRes must be a scalar\.> ostrel (single (1), ones (1, 1, 2), 1, 1)
%!error <YRes must be a scalar\.> ostrel (single (1), 1, [1 2], 1)
%!error <ZRes must be a scalar\.> ostrel (single (1), 1, 1, [1 2])
%!error <Ostrel: Data type unsupported\.> ostrel (true (3), 1, 1, 1)
%!error <Ostrel: Data type unsupported\.> ostrel (int16 (ones (3)), 1, 1, 1)
%!error <XRes must be a scalar\.> ostrel (int16 (ones (3)), [1 2], 1, 1)
