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
