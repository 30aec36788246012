## Interleaved-complex host behaviour the plug-ins rely on. (Octave narrows a
## complex result whose imaginary parts are all zero to a real one.)

%!test
%! for cls = {"single", "double"}
%!   A = mexutil_probe ("create", cls{1}, [3 4 5]);
%!   assert (class (A), cls{1});
%!   assert (size (A), [3 4 5]);
%!   assert (all (A(:) == 0));
%! endfor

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
