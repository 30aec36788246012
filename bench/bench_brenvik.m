## rows = bench_brenvik ()
## In-place taper of real and complex single 256x256x64x8 against Octave's
## x .* w with the separable window precomputed. brenvik runs on the same array
## every time: each run scales it by at most 0.125 at the corners, so after the
## runs values stay far from subnormal and the work per run is the same; the
## reference makes a new array each run, as a user's x .* w does. GB/s counts
## the bytes read and written.
function rows = bench_brenvik ()
  rows = [];
  d = [256 256 64 8];
  w = hamming_window (d(1))' .* hamming_window (d(2)) .* reshape (hamming_window (d(3)), 1, 1, []);
  w = single (w);
  for cplx = [false true]
    x = rand (d, "single") + 0.5;
    kind = "real single";
    if (cplx)
      x = complex (x, rand (d, "single") + 0.5);
      kind = "complex single";
    endif
    bytes = 2 * numel (x) * sizeof (x(1)) / 1e9;
    t = bench_time (@() brenvik (x), 5);
    t_host = bench_time (@() bench_null ({}, x), 5);
    t_ref = bench_time (@() x .* w, 3);
    rows = [rows, bench_row(["brenvik in place " kind], "256^2x64x8", t, t_host, bytes, "GB/s", t_ref, "x .* w")];
  endfor
endfunction

## Default window: strength 0.5, sampled size N (the weights brenvik uses).
function w = hamming_window (N)
  phi = acos ((0.5 - 0.54) / 0.46);
  c = (0:N-1) - floor (N / 2);
  w = 0.54 + 0.46 * cos (2 * phi * c / N);
endfunction
