## rows = bench_interp3 ()
## Trilinear interpolation through interp3_probe against Octave's interp3 on
## the same data: one real 64^3 volume at 2^21 random points, and eight complex
## 64^3 volumes at 2^18 points (one call covering all volumes).
function rows = bench_interp3 ()
  n = 64;
  rand ("seed", 1);
  rows = [];

  npts = 2 ^ 21;
  V = rand (n, n, n, "single");
  [xi, yi, zi] = random_points (n, npts);
  t = bench_time (@() interp3_probe (V, xi, yi, zi, 1), 5);
  t_host = bench_time (@() bench_null ({{"single", false, [npts 1]}}, V, xi, yi, zi, 1), 5);
  [x1, y1, z1] = deal (xi + 1, yi + 1, zi + 1);
  t_ref = bench_time (@() interp3 (V, x1, y1, z1, "linear"), 3);
  size_text = sprintf ("%d^3 real, %d pts", n, npts);
  rows = [rows, bench_row("trilinear, 1 volume", size_text, t, t_host, npts, "pt", t_ref, "Octave interp3"), ...
          bench_row("Octave interp3 linear, 1 volume", size_text, t_ref, NaN, npts, "pt")];

  npts = 2 ^ 18;
  nvol = 8;
  V = complex (rand (n, n, n, nvol, "single"), rand (n, n, n, nvol, "single"));
  [xi, yi, zi] = random_points (n, npts);
  t = bench_time (@() interp3_probe (V, xi, yi, zi, 1), 5);
  t_host = bench_time (@() bench_null ({{"single", true, [npts 1 1 nvol]}}, V, xi, yi, zi, 1), 5);
  [x1, y1, z1] = deal (xi + 1, yi + 1, zi + 1);
  t_ref = bench_time (@() octave_volumes (V, x1, y1, z1), 3);
  size_text = sprintf ("%d x %d^3 complex, %d pts", nvol, n, npts);
  work = npts * nvol;
  rows = [rows, bench_row("trilinear, 8 complex volumes", size_text, t, t_host, work, "pt", t_ref, "Octave interp3"), ...
          bench_row("Octave interp3 linear, 8 complex volumes", size_text, t_ref, NaN, work, "pt")];
endfunction

## Interior points, 0-based coordinates.
function [xi, yi, zi] = random_points (n, npts)
  xi = single (rand (npts, 1) * (n - 1));
  yi = single (rand (npts, 1) * (n - 1));
  zi = single (rand (npts, 1) * (n - 1));
endfunction

## What a user writes in Octave: interp3 takes neither complex values nor
## several volumes, so each part of each volume is one call.
function out = octave_volumes (V, xi, yi, zi)
  nvol = size (V, 4);
  out = complex (zeros (numel (xi), 1, 1, nvol, "single"));
  for v = 1:nvol
    out(:, 1, 1, v) = complex (interp3 (real (V(:,:,:,v)), xi, yi, zi, "linear"),
                               interp3 (imag (V(:,:,:,v)), xi, yi, zi, "linear"));
  endfor
endfunction
