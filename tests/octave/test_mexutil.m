## Interleaved-complex host behaviour the plug-ins rely on, and their outputs:
## zero-filled, of the asked class, complex even when every imaginary part is 0.

%!test
%! for cls = {"single", "double"}
%!   A = mexutil_probe ("create", cls{1}, [3 4 5]);
%!   assert (class (A), cls{1});
%!   assert (size (A), [3 4 5]);
%!   assert (all (A(:) == 0));
%!   assert (iscomplex (A));
%!   B = mexutil_probe ("create", cls{1}, [2 0 3], true);
%!   assert (class (B), cls{1});
%!   assert (size (B), [2 0 3]);
%!   assert (isreal (B));
%! endfor
%! assert (size (mexutil_probe ("create", "single", 4, true)), [4 1]);

## Outputs beyond the machine's memory or the index type are refused by name.
%!error <mexutil_probe: Out of memory\.> mexutil_probe ("create", "single", [1e6 1e6 1e6])
%!error <mexutil_probe: Out of memory\.> mexutil_probe ("create", "double", [2^40 2^40 2^40], true)

%!test
%! A = mexutil_probe ("create", "single", [1000 1000]);
%! assert (size (A), [1000 1000]);
%! assert (nnz (A), 0);
%! A(end, end) = 1 + 2i;
%! assert (A(end, end), single (1 + 2i));

%!test
%! A = mexutil_probe ("create", "single", [0 3]);
%! assert (size (A), [0 3]);

%!test
%! x = single ([1+2i, 3-4i; 5i, -1]);
%! y = x;
%! mexutil_probe ("addone", x);
%! assert (x, single ([2+2i, 4-4i; 1+5i, 0]));
%! assert (y, x);

%!test
%! x = [1 2 3];
%! mexutil_probe ("addone", x);
%! assert (x, [2 3 4]);

## A sparse double where a double is asked for passes the class check (its
## class is double) and is refused as sparse, in one wording for every plug-in.
%!test
%! x = single (ones (4, 4, 2));
%! c = single (ones (4, 4, 1, 2));
%! s = single (ones (4, 8, 1, 2));
%! L = struct ("typ", ones (2, 1));
%! cases = {@() ostrel (x, [], sparse (2), []),                          "ostrel: YRes";
%!          @() ostrel (sparse ([1 2; 3 4]), 2, 2, []),                  "ostrel: Data";
%!          @() brenvik (x, sparse ([.5 .5 .5])),                        "brenvik: The filter strength";
%!          @() brenvik (x, [], sparse ([4 4 2])),                       "brenvik: The sampled size";
%!          @() coilcombine (c, sparse (4)),                             "coilcombine: Dim";
%!          @() kavrin (c, s, single (eye (2)), sparse ([4 8 1])),       "kavrin: The resolution vector";
%!          @() kavrin (c, s, single (eye (2)), [4 8 1], c, x, sparse (10)), "kavrin: The regularisation strength";
%!          @() moltrav (c, x(:, :, 1), sparse (1)),                     "moltrav: The smooth switch";
%!          @() moltrav (c, x(:, :, 1), 1, sparse (0)),                  "moltrav: The extrapolate switch";
%!          @() plenhu (x, 1, L, sparse ([0 1]), [], [], []),            "plenhu: KyRange";
%!          @() plenhu (x, 1, L, [], [], sparse (1), []),                "plenhu: KyOversampling";
%!          @() plenhu (x, sparse (1), L, [], [], [], []),               "plenhu: DataInd";
%!          @() homodyne ("filter", x, sparse ([0 3]), [], []),          "homodyne: kx-range"};
%! for k = 1:rows (cases)
%!   try
%!     cases{k, 1} ();
%!     error ("no refusal: %s", cases{k, 2});
%!   catch err
%!     assert (err.message, [cases{k, 2} " must not be sparse."]);
%!   end_try_catch
%! endfor
