## serdane with the built-in model: 1,000,000 and 1,000 random points in a
## 250 mm sphere, against the same expansion vectorised in Octave (exact
## Legendre values for every point). One point times the per-call table build.
function rows = bench_serdane ()
  rows = [];
  coeffs = model ();
  for n = [1e6 1e3 1]
    rand ("seed", 2);
    d = randn (3, n);
    d ./= sqrt (sum (d.^2));
    p = single (d .* (250 * rand (1, n) .^ (1/3)));
    [x, y, z] = deal (p(1, :), p(2, :), p(3, :));
    size_text = sprintf ("%d points", n);
    nrep = 5;
    specs = {{"single", false, [1 n]}, {"single", false, [1 n]}, {"single", false, [1 n]}};
    t_host = bench_time (@() bench_null (specs, x, y, z), nrep);
    t = bench_time (@() serdane (x, y, z), nrep);
    if (n == 1)
      rows = [rows, bench_row("serdane, one point (table build)", size_text, t, t_host, n, "pt/s")];
      continue;
    endif
    t_ref = bench_time (@() octave_model (coeffs, x, y, z), 1 + 2 * (n < 1e5));
    rows = [rows, bench_row("vectorised Octave, exact Legendre", size_text, t_ref, NaN, n, "pt/s"), ...
            bench_row("serdane", size_text, t, t_host, n, "pt/s", t_ref, "Octave model")];
  endfor
endfunction

function c = model ()
  c.r0 = 330;
  c.x = zeros (14, 12);
  c.y = zeros (14, 12);
  xy = [1 1 3300 3300; 3 1 -91.838 -81.526; 3 3 -1.971 2.06; 5 1 -134.009 -132.277;
        5 3 0.834 -0.87109; 5 5 -0.15570371 -0.165015; 7 1 -59.159 -64.7666;
        7 3 -0.222 0.23664; 7 5 0.027398637 0.029705; 7 7 0.000120381 -0.000136362;
        9 1 45.813 47.6099; 9 3 0.08 -0.085856; 9 5 -0.008328798 -0.009026;
        9 7 -6.3992e-05 7.2053e-05; 9 9 -8.57e-07 -9.21e-07; 11 1 -5.25711 -4.86454;
        11 3 -0.02247 0.023399; 11 5 0.00201 0.002208; 11 7 2.2878e-05 -2.5876e-05;
        11 9 -3.8e-08 -4.3e-08; 11 11 4e-09 -4e-09; 13 1 -3.21546 -3.448225;
        13 3 -0.00071 0.001464; 13 5 -0.000579 -0.0006567; 13 7 -7.274e-06 8.282e-06;
        13 9 4e-09 4e-09];
  for k = 1:rows (xy)
    c.x(xy(k, 1) + 1, xy(k, 2) + 1) = xy(k, 3);
    c.y(xy(k, 1) + 1, xy(k, 2) + 1) = xy(k, 4);
  endfor
  c.z = zeros (17, 1);
  c.z([1 3 5 7 9 11 13 15] + 1) = [3300 -18.9 -202.7 -355 361.4 -112.7 -175.4 428.2];
endfunction

function [xo, yo, zo] = octave_model (c, x, y, z)
  r = sqrt (x.^2 + y.^2 + z.^2);
  w = z ./ max (r, eps ("single"));
  phi = mod (atan2 (y, x), 2 * pi);
  u = r / c.r0;
  [X, Y, Z] = deal (zeros (size (x), "single"));
  for l = 1:16
    L = legendre (l, w);
    ul = u .^ l;
    Z += L(1, :) .* ul * c.z(l + 1);
    if (l <= 13)
      for m = 1:min (l, 11)
        if (c.x(l + 1, m + 1) != 0 || c.y(l + 1, m + 1) != 0)
          g = L(m + 1, :) .* ((-1)^m * ul);
          X += c.x(l + 1, m + 1) * g .* cos (m * phi);
          Y += c.y(l + 1, m + 1) * g .* sin (m * phi);
        endif
      endfor
    endif
  endfor
  xo = X * c.r0 / c.x(2, 2);
  yo = Y * c.r0 / c.y(2, 2);
  zo = Z * c.r0 / c.z(2);
endfunction
