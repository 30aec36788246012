## homodyne "filter" and "multiply" against the same work in vectorised Octave.
## Both modes write into their data input, so the plug-in is timed on one array
## called repeatedly: every call does the same work whatever the values, and
## the weights and phase factors (at most sqrt(2) in size) keep them finite.
function rows = bench_homodyne ()
  rows = [bench_filter(), bench_multiply()];
endfunction

function rows = bench_filter ()
  randn ("seed", 1);
  sz = [256 256 64 8];
  ky = [-80 127];
  kz = [-20 31];
  ## The same weights and crop: ky 0-based marks 48 / 128 / 208, kz 12 / 32 / 52.
  wy = axis_weight (256, -80);
  wz = axis_weight (64, -20);
  W = single (sqrt (wy' .* reshape (wz, 1, 1, [])));
  rows = [];
  for cplx = [true false]
    x = single (randn (sz));
    kind = "r";
    if (cplx)
      x = complex (x, single (randn (sz)));
      kind = "c";
    endif
    size_text = ["256x256x64x8 " kind ", ky+kz"];
    bytes = 2 * numel (x) * sizeof (x(1));
    t_ref = bench_time (@() octave_filter (x, W), 3);
    ## Host share: the complex centre the plug-in returns.
    t_host = bench_time (@() bench_null ({{"single", true, [256 161 41 8]}}, x, [], ky, kz), 5);
    t = bench_time (@() homodyne ("filter", x, [], ky, kz), 5);
    rows = [rows, bench_row(["Octave weighting and crop " kind], size_text, t_ref, NaN, bytes / 1e9, "GB/s"), ...
            bench_row(["homodyne filter " kind], size_text, t, t_host, bytes / 1e9, "GB/s", t_ref, "Octave")];
  endfor
endfunction

function rows = bench_multiply ()
  randn ("seed", 2);
  sz = [256 256 1 32];
  x = complex (single (randn (sz)), single (randn (sz)));
  bytes = 2 * numel (x) * 8;
  rows = [];
  for lsz = {[64 64 1 32], sz}
    ls = lsz{1};
    l = complex (single (randn (ls)), single (randn (ls)));
    if (isequal (ls, sz))
      size_text = "256x256x1x32 c, equal";
      ref = @() octave_multiply (x, l);
    else
      size_text = "256x256x1x32 c <- 64x64";
      ref = @() octave_multiply (x, octave_resample (l, sz));
    endif
    t_ref = bench_time (ref, 3);
    t_host = bench_time (@() bench_null ({}, x, l), 5);
    t = bench_time (@() homodyne ("multiply", x, l), 5);
    rows = [rows, bench_row("Octave multiply", size_text, t_ref, NaN, bytes / 1e9, "GB/s"), ...
            bench_row("homodyne multiply", size_text, t, t_host, bytes / 1e9, "GB/s", t_ref, "Octave")];
  endfor
endfunction

## Homodyne weight along an axis of n samples for a range starting at kmin < 0.
function w = axis_weight (n, kmin)
  k = (ceil (-n / 2):ceil (n / 2) - 1)';
  w = (k > kmin & k < 0) .* (1 - (k / kmin).^2) + (k >= 0 & k < -kmin) .* (1 + (k / kmin).^2) ...
      + 2 * (k >= -kmin);
endfunction

function [c, x] = octave_filter (x, W)
  c = x(:, 49:209, 13:53, :);
  x = x .* W;
endfunction

## Corner-aligned bilinear resampling of every volume onto the data's grid.
function li = octave_resample (l, sz)
  [X, Y, Z] = meshgrid (linspace (1, columns (l), sz(2)), linspace (1, rows (l), sz(1)), 1:sz(4));
  V = reshape (l, size (l, 1), size (l, 2), []);
  li = complex (interp3 (real (V), X, Y, Z), interp3 (imag (V), X, Y, Z));
  li = reshape (li, sz);
endfunction

function x = octave_multiply (x, l)
  x = real (x .* conj (l)) ./ abs (l);
endfunction
