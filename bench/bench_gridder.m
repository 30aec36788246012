## gridder on a 2-D radial trajectory (402 spokes x 512 samples, 8 columns, grid
## 256 x 256 x 1, os 2, W 4, real weights) and on 200,000 random 3-D samples
## (one column, grid 64^3, os 1.5, W 3), against the same gridding in vectorised
## Octave: a loop over the taps of the kernel footprint, the kernel read from
## the 101-entry table, accumarray over samples. Throughput in kernel taps (one
## sample of one column added into one grid point) per second.
function rows = bench_gridder ()
  rand ("seed", 5); randn ("seed", 5);
  nspoke = 402; nread = 512; ncol = 8;
  r = ((0:nread - 1)' - nread / 2) / 2;            # -128 to 127.5 on a 256 grid
  phi = (0:nspoke - 1) * pi / nspoke;
  kpos = single ([reshape(r * cos (phi), [], 1), reshape(r * sin (phi), [], 1), zeros(nread * nspoke, 1)]);
  M = size (kpos, 1);
  d = single (complex (randn (M, ncol), randn (M, ncol)));
  w = single (abs (kpos(:, 1) + 1i * kpos(:, 2)) + 0.25);
  rows = bench_case ("2-D radial, 8 columns", kpos, d, w, [256 256 1], 2, 4);

  M = 200000;
  kpos = single ((rand (M, 3) - 0.5) * 64);
  d = single (complex (randn (M, 1), randn (M, 1)));
  w = single (rand (M, 1));
  rows = [rows, bench_case("3-D random, 1 column", kpos, d, w, [64 64 64], 1.5, 3)];
endfunction

function rows = bench_case (name, kpos, d, w, sz, os, W)
  [M, N] = size (d);
  K = sz;                                          # sizes 0 and 1 are not oversampled
  K(sz >= 2) = double (fix (single (sz(sz >= 2)) * single (os)));
  args = {kpos, d, w, single(sz), single(os), single(W)};
  taps = N * footprint_taps (double (kpos), K, os, W);
  size_text = sprintf ("%d x %d onto %dx%dx%d", M, N, K);
  t_ref = bench_time (@() octave_gridding (double (kpos), d, w, K, os, W), 2);
  t_host = bench_time (@() bench_null ({{"single", true, [K N]}}, args{:}), 5);
  t = bench_time (@() grid_once (args), 5);
  rows = [bench_row(["vectorised Octave, " name], size_text, t_ref, NaN, taps / 1e6, "Mtap/s"), ...
          bench_row(["gridder, " name], size_text, t, t_host, taps / 1e6, "Mtap/s", t_ref, "vectorised Octave")];
endfunction

function grid_once (args)
  K = gridder (args{:});
endfunction

## Per-axis reach of each sample, clipped to the grid.
function [lo, hi] = reach (k, K, os, W)
  h = floor (K / 2);
  lo = max (ceil ((k - W / 2) * os), -h);
  hi = min (floor ((k + W / 2) * os), K - h - 1);
endfunction

function n = footprint_taps (kpos, K, os, W)
  count = ones (rows (kpos), 1);
  for a = 1:3
    [lo, hi] = reach (kpos(:, a), K(a), os, W);
    count .*= max (hi - lo + 1, 0);
  endfor
  n = sum (count);
endfunction

function G = octave_gridding (kpos, d, w, K, os, W)
  [M, N] = size (d);
  a = (os - 0.5)^2 * (2 * W)^2 / os^2 - 0.8;
  beta = pi * sqrt (a);
  kb = besseli (0, beta * sqrt (1 - ((0:100) / 100).^2));
  h = floor (K / 2);
  c0 = ceil (-W * os / 2);
  norm = 1;
  for ax = 1:3
    g = max (c0, -h(ax)):min (-c0, K(ax) - h(ax) - 1);
    norm /= sum (besseli (0, beta * sqrt (1 - (2 * g / os / W).^2)));
  endfor
  ntap = floor (W * os) + 1;
  idx = cell (1, 3); wt = cell (1, 3);
  for ax = 1:3
    [lo, hi] = reach (kpos(:, ax), K(ax), os, W);
    g = lo + (0:ntap - 1);
    ok = g <= hi;
    j = min (fix (abs (g / os - kpos(:, ax)) / W * 200), 100);
    wt{ax} = kb(j + 1) .* ok;
    idx{ax} = min (g, K(ax) - h(ax) - 1) + h(ax);
  endfor
  dw = double (d) .* (double (w) * norm);
  col = (0:N - 1) * prod (K);
  G = zeros (prod (K) * N, 1);
  for tz = 1:ntap
    for ty = 1:ntap
      wyz = wt{3}(:, tz) .* wt{2}(:, ty);
      iyz = (idx{3}(:, tz) * K(2) + idx{2}(:, ty)) * K(1);
      if (! any (wyz))
        continue;
      endif
      for tx = 1:ntap
        c = wyz .* wt{1}(:, tx);
        G += accumarray (reshape (iyz + idx{1}(:, tx) + col + 1, [], 1), reshape (c .* dw, [], 1), size (G));
      endfor
    endfor
  endfor
  G = reshape (single (G), [K N]);
endfunction
