## gridder on a 2-D radial trajectory (402 spokes x 512 samples, 8 columns, grid
## 256 x 256 x 1, os 2, W 4, real weights) and on 200,000 3-D samples (one
## column, grid 64^3, os 1.5, W 3), once along 3-D radial spokes and once in
## random order (each sample's rows a cache miss), against the same gridding in vectorised
## Octave: a loop over the taps of the kernel footprint, the kernel read from
## the 101-entry table, accumarray over samples; and every tap at once summed
## by a sparse matrix product; the faster of the two is the reference.
## Throughput in kernel taps (one sample of one column added into one grid
## point) per second.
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
  rows = [rows, thread_case("2-D radial, 8 columns", kpos, d, w, [256 256 1], 2, 4)];

  nspoke = 390; nread = 512;                      # 199,680 samples
  r = ((0:nread - 1)' - nread / 2) / 8;            # -32 to 31.875 on a 64 grid
  u = randn (3, nspoke);
  u ./= sqrt (sum (u.^2));
  kpos = single (reshape (permute (r .* reshape (u, 1, 3, nspoke), [1 3 2]), [], 3));
  M = size (kpos, 1);
  d = single (complex (randn (M, 1), randn (M, 1)));
  w = single (sum (kpos.^2, 2) + 0.25);
  rows = [rows, bench_case("3-D radial, 1 column", kpos, d, w, [64 64 64], 1.5, 3)];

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
  t_acc = bench_time (@() octave_accumarray (double (kpos), d, w, K, os, W), 1);
  t_sparse = bench_time (@() octave_sparse (double (kpos), d, w, K, os, W), 1);
  [t_ref, best] = min ([t_acc, t_sparse]);
  ref_name = {"Octave accumarray", "Octave sparse"}{best};
  t_host = bench_time (@() bench_null ({{"single", true, [K N]}}, args{:}), 5);
  t = bench_time (@() grid_once (args), 5);
  rows = [bench_row(["Octave accumarray, " name], size_text, t_acc, NaN, taps / 1e6, "Mtap/s"), ...
          bench_row(["Octave sparse, " name], size_text, t_sparse, NaN, taps / 1e6, "Mtap/s"), ...
          bench_row(["gridder, " name], size_text, t, t_host, taps / 1e6, "Mtap/s", t_ref, ref_name)];
endfunction

## The same call on all threads against one thread.
function row = thread_case (name, kpos, d, w, sz, os, W)
  args = {kpos, d, w, single(sz), single(os), single(W)};
  all_threads = bench_threads (1);
  unwind_protect
    t_one = bench_time (@() grid_once (args), 5);
  unwind_protect_cleanup
    bench_threads (all_threads);
  end_unwind_protect
  t = bench_time (@() grid_once (args), 5);
  row = bench_row (sprintf ("gridder, %s, %d threads", name, all_threads), sprintf ("%d x %d", size (d)), t, NaN,
                   NaN, "", t_one, "one thread");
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

## The kernel's normalisation and its 101-entry table.
function [kb, norm] = kernel (K, os, W)
  beta = pi * sqrt ((os - 0.5)^2 * (2 * W)^2 / os^2 - 0.8);
  kb = besseli (0, beta * sqrt (1 - ((0:100)' / 100).^2));
  h = floor (K / 2);
  c0 = ceil (-W * os / 2);
  norm = 1;
  for ax = 1:3
    g = max (c0, -h(ax)):min (-c0, K(ax) - h(ax) - 1);
    norm /= sum (besseli (0, beta * sqrt (1 - (2 * g / os / W).^2)));
  endfor
endfunction

## Per axis, the storage indices and kernel values of the taps of each sample
## (M by the footprint's tap count, out-of-reach taps weighted 0).
function [idx, wt] = axis_taps (kpos, K, os, W, kb)
  h = floor (K / 2);
  idx = cell (1, 3); wt = cell (1, 3);
  for ax = 1:3
    ntap = min (floor (W * os) + 1, K(ax));
    [lo, hi] = reach (kpos(:, ax), K(ax), os, W);
    g = lo + (0:ntap - 1);
    j = min (fix (abs (g / os - kpos(:, ax)) / W * 200), 100);
    wt{ax} = kb(j + 1) .* (g <= hi);
    idx{ax} = min (g, K(ax) - h(ax) - 1) + h(ax);
  endfor
endfunction

## A loop over the taps of the footprint, accumarray over the samples (all
## columns in one call).
function G = octave_accumarray (kpos, d, w, K, os, W)
  [M, N] = size (d);
  [kb, norm] = kernel (K, os, W);
  [idx, wt] = axis_taps (kpos, K, os, W, kb);
  dw = double (d) .* (double (w) * norm);
  col = (0:N - 1) * prod (K) + 1;
  G = zeros (prod (K) * N, 1);
  for tz = 1:columns (wt{3})
    for ty = 1:columns (wt{2})
      wyz = wt{3}(:, tz) .* wt{2}(:, ty);
      if (any (wyz))
        iyz = (idx{3}(:, tz) * K(2) + idx{2}(:, ty)) * K(1) + col;
        for tx = 1:columns (wt{1})
          G += accumarray (reshape (iyz + idx{1}(:, tx), [], 1), reshape ((wyz .* wt{1}(:, tx)) .* dw, [], 1), size (G));
        endfor
      endif
    endfor
  endfor
  G = reshape (single (G), [K N]);
endfunction

## Every tap of every sample at once, summed over samples by a sparse matrix
## product.
function G = octave_sparse (kpos, d, w, K, os, W)
  [M, N] = size (d);
  [kb, norm] = kernel (K, os, W);
  [idx, wt] = axis_taps (kpos, K, os, W, kb);
  shape = @(v, ax) reshape (v, [M, ones(1, ax - 1), columns(v)]);
  c = shape (wt{1}, 1) .* shape (wt{2}, 2) .* shape (wt{3}, 3);
  lin = shape (idx{1}, 1) + K(1) * (shape (idx{2}, 2) + K(2) * shape (idx{3}, 3)) + 1;
  S = sparse (lin(:), repmat ((1:M)', numel (lin) / M, 1), c(:), prod (K), M);
  G = reshape (single (S * (double (d) .* (double (w) * norm))), [K N]);
endfunction
