## rows = bench_interp1 ()
## Interp1 through its test MEX against Octave's interp1, in the two patterns
## the plug-ins use: many four-point pchip series at one query, extrapolating
## (profile sorting), and linear interpolation of many real columns at a grid
## of queries, zero outside the positions (1-D gridding).
function rows = bench_interp1 ()
  rows = [sorting_case(), gridding_case()];
endfunction

function rows = sorting_case ()
  ny = 10000;
  calls = 200;  # one call is a few microseconds: time batches of calls
  rand ("state", 1);
  x = single ((0:3) + 0.8 * rand (1, 4));
  Y = single (randn (4, ny));
  Yt = Y.';     # positions contiguous: y(k*ny + s)
  q = single (3.7);
  outputs = {{"single", false, [ny 1]}};
  t_ref = bench_time (@() repeat (@() interp1 (x, Y, q, "pchip", "extrap"), calls)) / calls;
  t = bench_time (@() repeat (@() interp1_probe (x, Yt, q, 3, 0, true), calls)) / calls;
  t_host = bench_time (@() repeat (@() bench_null (outputs, x, Yt, q, 3, 0, true), calls)) / calls;
  size_text = sprintf ("%d x 4 pts, 1 query", ny);
  rows = [bench_row("interp1 pchip, series at one query", size_text, t, t_host, ny / 1e6, "Ms/s", t_ref, "Octave interp1"), ...
          bench_row("  Octave interp1 pchip extrap", size_text, t_ref, NaN, ny / 1e6, "Ms/s")];
endfunction

function rows = gridding_case ()
  nx = 512;
  nxi = 1024;
  ny = 4096;
  rand ("state", 2);
  x = single (sort (rand (1, nx)) * nx - nx / 2);
  Y = single (randn (nx, ny));
  xi = single (linspace (-nx / 2, nx / 2, nxi));
  outputs = {{"single", false, [nxi ny]}};
  t_ref = bench_time (@() interp1 (x, Y, xi, "linear", 0));
  t = bench_time (@() interp1_probe (x, Y, xi, 2, 1, false), 9);
  t_host = bench_time (@() bench_null (outputs, x, Y, xi, 2, 1, false), 9);
  size_text = sprintf ("%d pos, %d q, %d col", nx, nxi, ny);
  work = nxi * ny / 1e6;
  rows = [bench_row("interp1 linear, real columns", size_text, t, t_host, work, "Mpt/s", t_ref, "Octave interp1"), ...
          bench_row("  Octave interp1 linear, 0 outside", size_text, t_ref, NaN, work, "Mpt/s")];
endfunction

function repeat (f, n)
  for k = 1:n
    f ();
  endfor
endfunction
