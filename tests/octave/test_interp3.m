## Interp3 through interp3_probe against Octave's own interp3. The probe takes
## 0-based column, row and slice coordinates (xi along dimension 2, yi along
## dimension 1, zi along dimension 3), so Octave's interp3 gets them plus 1.
## Octave's interp3 is single precision here too: both sides round in single.

%!shared tol
%! tol = 2e-6;   # a few single-precision roundings of values in [0, 1]

%!test
%! ## Trilinear at random interior points of volumes of several shapes.
%! rand ("seed", 1);
%! for sz = {[7 9 11], [2 3 4], [16 5 3], [4 4 2]}
%!   n = sz{1};
%!   V = rand (n, "single");
%!   m = 500;
%!   xi = single (rand (m, 1) * (n(2) - 1));
%!   yi = single (rand (m, 1) * (n(1) - 1));
%!   zi = single (rand (m, 1) * (n(3) - 1));
%!   got = interp3_probe (V, xi, yi, zi, 1);
%!   assert (size (got), [m 1]);
%!   assert (got, interp3 (V, xi + 1, yi + 1, zi + 1, "linear"), tol);
%! endfor

%!test
%! ## Nearest neighbour at random interior points (ties have probability 0).
%! rand ("seed", 2);
%! V = rand (6, 8, 5, "single");
%! xi = single (rand (400, 1) * 7);
%! yi = single (rand (400, 1) * 5);
%! zi = single (rand (400, 1) * 4);
%! assert (interp3_probe (V, xi, yi, zi, 0), interp3 (V, xi + 1, yi + 1, zi + 1, "nearest"));

%!test
%! ## Outside the volume the border is replicated: the value is Octave's at the
%! ## coordinates clamped onto the volume.
%! rand ("seed", 3);
%! V = rand (5, 6, 7, "single");
%! xi = single (rand (300, 1) * 11 - 3);
%! yi = single (rand (300, 1) * 9 - 2);
%! zi = single (rand (300, 1) * 13 - 3);
%! c = @(q, n) min (max (q, 0), n - 1) + 1;
%! want = interp3 (V, c (xi, 6), c (yi, 5), c (zi, 7), "linear");
%! assert (interp3_probe (V, xi, yi, zi, 1), want, tol);

%!test
%! ## Complex volumes, several at once: each volume's real and imaginary parts
%! ## interpolated on their own; point p of volume v at out(p, 1, 1, v).
%! rand ("seed", 4);
%! V = complex (rand (6, 7, 8, 3, "single"), rand (6, 7, 8, 3, "single"));
%! xi = single (rand (200, 1) * 6);
%! yi = single (rand (200, 1) * 5);
%! zi = single (rand (200, 1) * 7);
%! got = interp3_probe (V, xi, yi, zi, 1);
%! assert (size (got), [200 1 1 3]);
%! for v = 1:3
%!   want = complex (interp3 (real (V(:,:,:,v)), xi + 1, yi + 1, zi + 1, "linear"),
%!                   interp3 (imag (V(:,:,:,v)), xi + 1, yi + 1, zi + 1, "linear"));
%!   assert (got(:, 1, 1, v), want, tol);
%! endfor

%!test
%! ## Grids from meshgrid (one axis descending): world coordinates.
%! rand ("seed", 5);
%! [x, y, z] = meshgrid (single (linspace (-3, 5, 9)), single (linspace (10, 2, 7)), single (linspace (0, 1, 11)));
%! V = rand (7, 9, 11, "single");
%! xw = single (-3 + 8 * rand (300, 1));
%! yw = single (2 + 8 * rand (300, 1));
%! zw = single (rand (300, 1));
%! assert (interp3_probe (V, xw, yw, zw, 1, x, y, z), interp3 (x, y, z, V, xw, yw, zw, "linear"), 1e-5);

%!test
%! ## Query arrays keep their shape; 2-D volumes are one slice.
%! V = single (magic (4));
%! xi = single ([0 1; 2 3]);
%! got = interp3_probe (V, xi, zeros (2, "single"), zeros (2, "single"), 1);
%! assert (got, single ([16 2; 3 13]));

%!error <Unimplemented interpolation method> interp3_probe (rand (3, 3, 3, "single"), single (1), single (1), single (1), 3)
