## ostrel under hostile inputs: every call gives a clear error or a valid result.

%!shared src, dst, ref
%! src = @(n, m) (m < n) * ceil ((n - m) / 2) + (1:min (n, m));
%! dst = @(n, m) (m >= n) * ceil ((m - n) / 2) + (1:min (n, m));
%! ref = @(in, mx, my, mz) subsasgn (zeros ([mx, my, mz, size(in)(4:end)], class (in)), ...
%!         substruct ("()", {dst(rows (in), mx), dst(columns (in), my), dst(size (in, 3), mz), ":"}), ...
%!         in(src(rows (in), mx), src(columns (in), my), src(size (in, 3), mz), :));

## Sizes that are negative, not a number, infinite or beyond 32 bits, in every slot.
%!test
%! names = {"XRes", "YRes", "ZRes"};
%! for bad = {NaN, Inf, -Inf, -1, -0.5, 2^31, 1e20}
%!   for k = 1:3
%!     args = {[], [], []};
%!     args{k} = bad{1};
%!     assert (call_message (@() ostrel (single (ones (4, 4, 2)), args{:})),
%!             ["ostrel: " names{k} " must be a size from 0 to 2147483647."]);
%!   endfor
%! endfor

## A kept size is Data's own length, under the same limit as a given one: a
## length of 2^31 in each slot (no elements, so no memory) is refused.
%!test
%! names = {"XRes", "YRes", "ZRes"};
%! for k = 1:3
%!   d = [1 1 1 0];
%!   d(k) = 2^31;
%!   assert (call_message (@() ostrel (zeros (d, "single"), [], [], [])),
%!           ["ostrel: " names{k} " must be a size from 0 to 2147483647."]);
%! endfor
%! assert (size (ostrel (zeros ([2^31-1 1 1 0], "single"), [], 2, [])), [2^31-1 2 1 0]);

## Outputs larger than the machine's memory.
%!error <Out of memory\.> ostrel (single (1), 2147483647, 2147483647, 1)
%!error <Out of memory\.> ostrel (complex (1, 1), 2147483647, 2147483647, 2147483647)
%!error <Out of memory\.> ostrel (single (1), 1e5, 1e5, 1e3)

## Sparse arrays hold only their nonzeros: refused, never read as dense.
%!error <Data must not be sparse\.> ostrel (sparse ([0 0 1; 0 0 0]), 4, 4, [])
%!error <Ostrel: Data type unsupported\.> ostrel (sparse ([true false]), 4, 4, [])
%!error <XRes must not be sparse\.> ostrel (single (ones (3)), sparse (2), [], [])
%!error <ZRes must not be sparse\.> ostrel (single (ones (3)), [], [], sparse (1, 1))

## Wrong kinds of Data and of sizes.
%!error <Ostrel: Data type unsupported\.> ostrel (struct ("a", 1), 1, 1, 1)
%!error <Ostrel: Data type unsupported\.> ostrel ({1, 2}, 1, 1, 1)
%!error <Ostrel: Data type unsupported\.> ostrel (@sin, 1, 1, 1)
%!error <Ostrel: Data type unsupported\.> ostrel ("text", 1, 1, 1)
%!error <XRes must be of type double\.> ostrel (single (1), "a", 1, 1)
%!error <YRes must be of type double\.> ostrel (single (1), 1, {1}, 1)
%!error <ZRes must be of type double\.> ostrel (single (1), 1, 1, struct ())
%!error <There must be at least 4 inputs\.> ostrel ()

## NaN and infinite data are copied like any value; many trailing dimensions.
%!test
%! x = single ([NaN Inf; -Inf 1]);
%! assert (ostrel (x, 4, 2, []), single ([0 0; NaN Inf; -Inf 1; 0 0]));
%! d = [3 2 1 1 1 1 1 1 1 1 1 1 1 1 1 1 2 3];
%! y = reshape (int64 (1:prod (d)), d);
%! assert (ostrel (y, 5, 1, 2), ref (y, 5, 1, 2));

## Random shapes, classes and sizes against indexing (first dimension 0 is the
## empty shortcut: a real single array of the same size).
%!test
%! rand ("seed", 11);
%! classes = {"single", "double", "uint32", "int32", "uint64", "int64"};
%! for t = 1:300
%!   d = floor (rand (1, 1 + floor (rand () * 5)) * 6);
%!   d(end+1:2) = 1;
%!   x = cast (reshape (1:prod (d), [d 1]), classes{1 + floor (rand () * 6)});
%!   if (isfloat (x) && rand () < 0.5)
%!     x = complex (x, x + 1);
%!   endif
%!   m = floor (rand (1, 3) * 9);
%!   y = ostrel (x, m(1), m(2), m(3));
%!   if (d(1) == 0)
%!     assert (class (y), "single");
%!     assert (size (y), size (x));
%!   else
%!     if (ndims (x) == 2 && m(3) <= 1)
%!       want = ref (x, m(1), m(2), 1);
%!     else
%!       want = ref (x, m(1), m(2), m(3));
%!     endif
%!     ## Padding an empty complex array: indexing gives real zeros, the plug-in
%!     ## keeps the class (only empty results come back real).
%!     if (iscomplex (x) && ! isempty (want))
%!       want = complex (want);
%!     endif
%!     assert (y, want);
%!   endif
%! endfor

## Shape, value and argument mutations of valid calls: pad and crop of a single
## volume, a third dimension added to complex 2-D data, integers with every size
## given, a stack of 64-bit volumes with ZRes kept.
%!test
%! calls = {{single(reshape(1:192, 8, 6, 4)), 10, [], 2}, ...
%!          {complex(magic(4), -magic(4)), [], 3, 4}, ...
%!          {int32(reshape(1:105, 7, 5, 3)), 4, 9, 6}, ...
%!          {uint64(reshape(1:24, 2, 3, 1, 4)), 3, 1, []}};
%! sweep_inputs ("ostrel", calls, 1);
