## serdane: entry checks, the built-in model, parameter vectors and an
## independent double-precision reference built on Octave's legendre.

%!function P = builtin_params ()
%!  xy = [1 1 3300 3300; 3 1 -91.838 -81.526; 3 3 -1.971 2.06; 5 1 -134.009 -132.277;
%!        5 3 0.834 -0.87109; 5 5 -0.15570371 -0.165015; 7 1 -59.159 -64.7666;
%!        7 3 -0.222 0.23664; 7 5 0.027398637 0.029705; 7 7 0.000120381 -0.000136362;
%!        9 1 45.813 47.6099; 9 3 0.08 -0.085856; 9 5 -0.008328798 -0.009026;
%!        9 7 -6.3992e-05 7.2053e-05; 9 9 -8.57e-07 -9.21e-07; 11 1 -5.25711 -4.86454;
%!        11 3 -0.02247 0.023399; 11 5 0.00201 0.002208; 11 7 2.2878e-05 -2.5876e-05;
%!        11 9 -3.8e-08 -4.3e-08; 11 11 4e-09 -4e-09; 13 1 -3.21546 -3.448225;
%!        13 3 -0.00071 0.001464; 13 5 -0.000579 -0.0006567; 13 7 -7.274e-06 8.282e-06;
%!        13 9 4e-09 4e-09];
%!  z = [1 3300; 3 -18.9; 5 -202.7; 7 -355; 9 361.4; 11 -112.7; 13 -175.4; 15 428.2];
%!  P = zeros (1, 354, "single");
%!  P(1) = 330;
%!  for k = 1:rows (xy)
%!    [l, m] = deal (xy(k, 1), xy(k, 2));
%!    P(1 + 1 + 12 * l + m) = xy(k, 4);
%!    P(169 + 1 + 12 * l + m) = xy(k, 3);
%!  endfor
%!  P(337 + 1 + z(:, 1)) = z(:, 2);
%!endfunction

## The expansion in double precision: legendre(l, w) includes the (-1)^m factor
## as the model's Legendre values do, so each term carries (-1)^m once more.
%!function [xo, yo, zo] = reference (P, x, y, z, w)
%!  P = double (P);
%!  [x, y, z] = deal (double (x), double (y), double (z));
%!  r0 = P(1);
%!  cx = @(l, m) P(169 + 1 + 12 * l + m);
%!  sy = @(l, m) P(1 + 1 + 12 * l + m);
%!  r = sqrt (x.^2 + y.^2 + z.^2);
%!  phi = mod (atan2 (y, x), 2 * pi);
%!  u = r / r0;
%!  [X, Y, Z] = deal (zeros (size (x)));
%!  for l = 1:16
%!    L = legendre (l, w);
%!    Z += L(1, :) .* u.^l * P(337 + 1 + l);
%!    for m = 1:min (l, 11)
%!      if (l <= 13)
%!        g = L(m + 1, :) .* (-1)^m .* u.^l;
%!        X += cx (l, m) * g .* cos (m * phi);
%!        Y += sy (l, m) * g .* sin (m * phi);
%!      endif
%!    endfor
%!  endfor
%!  xo = X * r0 / cx (1, 1);
%!  yo = Y * r0 / sy (1, 1);
%!  zo = Z * r0 / P(337 + 2);
%!endfunction

%!error <There must be at least 3 inputs\.> serdane (single (1), single (1))
%!error <Too many input arguments\.> serdane (single (1), single (1), single (1), single (1), 1)
%!error <Too many output arguments\.> [a, b, c, d] = serdane (single (1), single (1), single (1))
%!error <x must be of type single\.> serdane (1, single ([1 2]), single (1))
%!error <y must be of type single\.> serdane (single (1), 1, single (1))
%!error <z must be of type single\.> serdane (single (1), single (1), int8 (1))
%!error <the correction parameter must be of type single\.> serdane (single (1), single (1), single (1), [])
%!error <the correction parameter must be of type single\.> serdane (single (1i), single (1), single (1), 1)
%!error <x must be real valued\.> serdane (single (1i), single (1), single (1))
%!error <z must be real valued\.> serdane (single (1), single (1), single (1i))
%!error <the correction parameter must be real valued\.> serdane (single (1), single (1), single (1), single (1i))
%!error <The input coordinates x,y,z must have the same size\.> serdane (single (1:5), single ((1:5)'), single (1:5))
%!error <The input coordinates x,y,z must have the same size\.> serdane (single (1:5), single (1:5), single (1:4))
%!error <The input coordinates x,y,z must have the same size\.> serdane (single (ones (2, 2)), single (ones (2, 2)), single (ones (2, 2, 2)))
%!error <The input coordinates must be 1 dimensional vector\.> serdane (single (ones (2)), single (ones (2)), single (ones (2)))
%!error <The input coordinates must be 1 dimensional vector\.> serdane (single (zeros (0)), single (zeros (0)), single (zeros (0)))
%!error <The correction parameter must be 1 dimensional vector with 354 elements\.> serdane (single (1), single (1), single (1), single (1))
%!error <The correction parameter must be 1 dimensional vector with 354 elements\.> serdane (single (1), single (1), single (1), single (ones (353, 1)))
%!error <The correction parameter must be 1 dimensional vector\.> serdane (single (1), single (1), single (1), single (ones (2, 354)))

## Shapes and classes follow the inputs.
%!test
%! [a, b, c] = serdane (single (1:4), single (1:4), single (1:4));
%! assert ({class(a), size(a), size(b), size(c)}, {"single", [1 4], [1 4], [1 4]});
%! [a, b, c] = serdane (single ((1:4)'), single ((1:4)'), single ((1:4)'));
%! assert (size (c), [4 1]);
%! [a, b, c] = serdane (single (zeros (0, 1)), single (zeros (0, 1)), single (zeros (0, 1)));
%! assert (size (a), [0 1]);
%! a = serdane (single (1), single (2), single (3));
%! assert (size (a), [1 1]);

## Worked points of the built-in model.
%!test
%! [x, y, z] = serdane (single ([0 0 0 0 0]), single ([0 0 0 0 0]), single ([0 100 -100 3 -250]));
%! assert (x, single ([0 0 0 0 0]));
%! assert (y, single ([0 0 0 0 0]));
%! assert (z(1), single (0));
%! assert (z(2:3), single ([99.888 -99.888]), 5e-4);

## A parameter vector holding the built-in values gives the same results, and it
## does not outlive its call.
%!test
%! rand ("seed", 11);
%! p = single (rand (3, 200) * 400 - 200);
%! [x0, y0, z0] = serdane (p(1, :), p(2, :), p(3, :));
%! [x1, y1, z1] = serdane (p(1, :), p(2, :), p(3, :), builtin_params ());
%! assert ({x1, y1, z1}, {x0, y0, z0});
%! P = builtin_params ();
%! P(169 + 1 + 12 * 3 + 1) = 500;
%! x2 = serdane (p(1, :), p(2, :), p(3, :), P');
%! assert (any (x2 != x0));
%! [x3, y3, z3] = serdane (p(1, :), p(2, :), p(3, :));
%! assert ({x3, y3, z3}, {x0, y0, z0});

## Against the double-precision reference: exact mode near the poles, and in
## table mode at the table sample at or below cos(theta).
%!test
%! rand ("seed", 5);
%! randn ("seed", 5);
%! n = 400;
%! d = randn (3, n);
%! d ./= sqrt (sum (d.^2));
%! rr = 250 * rand (1, n) .^ (1/3);
%! p = single (d .* rr);
%! [xo, yo, zo] = serdane (p(1, :), p(2, :), p(3, :));
%! ## cos(theta) as the model forms it: theta in single, from acos above the
%! ## equator and from pi/2 + asin below it.
%! r = sqrt (p(3, :).^2 + (p(2, :).^2 + p(1, :).^2));
%! c = double (p(3, :) ./ r);
%! theta = single (acos (c));
%! below = c < 0;
%! theta(below) = single (double (single (pi / 2)) + asin (-c(below)));
%! w = double (single (cos (double (theta))));
%! s = double (single (2) / single (9999));
%! exact = abs (w) >= 0.9;
%! t = double (single (s * floor ((single (w) + 1) / single (s))) - 1);
%! w(! exact) = t(! exact);
%! [xr, yr, zr] = reference (builtin_params (), p(1, :), p(2, :), p(3, :), w);
%! assert (any (exact) && any (! exact));
%! tol = 4e-6 * 250;
%! assert (double (xo), xr, tol);
%! assert (double (yo), yr, tol);
%! assert (double (zo), zr, tol);

## NaN coordinates give NaN; infinite ones do not crash.
%!test
%! [x, y, z] = serdane (single ([NaN 1]), single ([1 NaN]), single ([1 1]));
%! assert (all (isnan ([x y z])));
%! [x, y, z] = serdane (single ([Inf -Inf 0]), single ([0 1 Inf]), single ([1 -Inf 0]));
%! assert (size (x), [1 3]);
