## rows = bench_kavrin ()
## SENSE unfolding of 2-D coil images, 256 x 128 x 16 coils (R = 2 along y) with
## 256 x 256 maps, identity noise and no regularisation, for one and for 20
## locations: the plug-in on all threads and on one thread (a separate Octave
## with OMP_NUM_THREADS=1), against a vectorised Octave unfold by the closed-form
## 2 x 2 normal equations of each folded pixel, and against an iterative SENSE
## reconstruction of the same data by `bart pics -l2 -i 30`.
function rows = bench_kavrin ()
  nx = 256; oy = 256; c1 = 128; nc = 16;
  rows = [];
  for nloc = [1 20]
    [coil, S] = folded_data (nx, oy, c1, nc, nloc);
    out_dims = [nx oy 1 1 1 1 1 nloc];
    nrep = 7 - 4 * (nloc > 1);
    t = bench_time (@() kavrin (coil, S), nrep);
    t_host = bench_time (@() bench_null ({{"single", true, out_dims}}, coil, S), nrep);
    t_oct = bench_time (@() direct_unfold (coil, S, oy), nrep);
    t_one = one_thread_time (coil, S, nrep);
    size_text = sprintf ("%dx%dx%d, %d loc", nx, c1, nc, nloc);
    px = nx * oy * nloc;
    all_text = sprintf ("kavrin R=2 (%d threads)", nproc ());
    rows = [rows, bench_row(all_text, size_text, t, t_host, px, "px", t_oct, "octave 2x2 normal eqs")];
    rows = [rows, bench_row(all_text, size_text, t, t_host, px, "px", t_one - t_host, "kavrin on 1 thread")];
    rows = [rows, bench_row("kavrin R=2 (1 thread)", size_text, t_one, t_host, px, "px")];
    rows = [rows, bench_row("octave 2x2 normal eqs", size_text, t_oct, NaN, px, "px")];
    if (nloc == 1)
      t_bart = bart_time (coil, S, oy, c1);
      if (isnan (t_bart))
        printf ("bart is not on the PATH: the iterative comparison is skipped\n");
      else
        rows = [rows, bench_row(all_text, size_text, t, t_host, px, "px", t_bart, "bart pics -l2 -i 30")];
        rows = [rows, bench_row("bart pics -l2 -i 30", size_text, t_bart, NaN, px, "px")];
      endif
    endif
  endfor
endfunction

## Smooth complex maps and an image, folded along y the centred way.
function [coil, S] = folded_data (nx, oy, c1, nc, nloc)
  [X, Y] = ndgrid (linspace (-1, 1, nx), linspace (-1, 1, oy));
  S = zeros (nx, oy, 1, nc, 1, 1, 1, nloc, "single");
  coil = zeros (nx, c1, 1, nc, 1, 1, 1, nloc, "single");
  shift = ceil ((oy - c1) / 2);
  for l = 1:nloc
    img = (X .^ 2 + Y .^ 2 < 0.8) .* (1 + 0.5 * cos (6 * X + l) .* sin (4 * Y)) .* exp (1i * (X + Y));
    for k = 1:nc
      a = 2 * pi * k / nc;
      S(:, :, 1, k, 1, 1, 1, l) = exp (-((X - cos (a)) .^ 2 + (Y - sin (a)) .^ 2)) .* exp (1i * (0.3 * a + 0.2 * X));
    endfor
    W = double (S(:, :, 1, :, 1, 1, 1, l)) .* img;
    W = circshift (W, -shift, 2);
    coil(:, :, 1, :, 1, 1, 1, l) = single (W(:, 1:c1, :, :) + W(:, c1+1:end, :, :));
  endfor
endfunction

## Unfold by the 2 x 2 normal equations of every folded pixel, all pixels at once.
function out = direct_unfold (coil, S, oy)
  c1 = size (coil, 2);
  shift = ceil ((oy - c1) / 2);
  Ss = circshift (S, -shift, 2);
  s1 = Ss(:, 1:c1, :, :, :, :, :, :);
  s2 = Ss(:, c1+1:end, :, :, :, :, :, :);
  a11 = sum (real (s1) .^ 2 + imag (s1) .^ 2, 4);
  a22 = sum (real (s2) .^ 2 + imag (s2) .^ 2, 4);
  a12 = sum (conj (s1) .* s2, 4);
  b1 = sum (conj (s1) .* coil, 4);
  b2 = sum (conj (s2) .* coil, 4);
  d = a11 .* a22 - (real (a12) .^ 2 + imag (a12) .^ 2);
  out = circshift ([(a22 .* b1 - a12 .* b2) ./ d, (a11 .* b2 - conj (a12) .* b1) ./ d], shift, 2);
endfunction

## Median time of kavrin in a separate Octave restricted to one thread.
function t = one_thread_time (coil, S, nrep)
  f = [tempname() ".mat"];
  save ("-binary", f, "coil", "S");
  code = sprintf (["load ('%s'); kavrin (coil, S); ts = zeros (1, %d); " ...
                   "for k = 1:%d, t0 = tic (); kavrin (coil, S); ts(k) = toc (t0); end; printf ('%%.6f', median (ts));"], ...
                  f, nrep, nrep);
  [status, txt] = system (sprintf ("OMP_NUM_THREADS=1 octave-cli --norc --no-history --no-window-system --path '%s' --eval \"%s\"", ...
                                   fileparts (which ("kavrin")), code));
  unlink (f);
  t = NaN;
  if (status == 0)
    t = str2double (strtrim (txt));
  endif
endfunction

## Wall time of `bart pics -l2 -i 30` on the same data as undersampled k-space
## (every other ky line); NaN when bart is not on the PATH.
function t = bart_time (coil, S, oy, c1)
  t = NaN;
  [status, ~] = system ("command -v bart > /dev/null");
  if (status != 0)
    return;
  endif
  nx = size (coil, 1);
  nc = size (coil, 4);
  [X, Y] = ndgrid (linspace (-1, 1, nx), linspace (-1, 1, oy));
  img = (X .^ 2 + Y .^ 2 < 0.8) .* (1 + 0.5 * cos (6 * X + 1) .* sin (4 * Y)) .* exp (1i * (X + Y));
  k = fftshift (fft2 (ifftshift (double (S) .* img)));
  k(:, 2:2:end, :, :) = 0;
  d = tempname ();
  write_cfl ([d "_k"], single (k));
  write_cfl ([d "_s"], S);
  cmd = sprintf ("bart pics -l2 -i 30 %s_k %s_s %s_o > /dev/null 2>&1", d, d, d);
  system (cmd);
  t = bench_time (@() system (cmd), 3);
  for f = {"_k", "_s", "_o"}
    for ext = {".cfl", ".hdr"}
      if (exist ([d f{1} ext{1}], "file"))
        unlink ([d f{1} ext{1}]);
      endif
    endfor
  endfor
endfunction

function write_cfl (name, x)
  fid = fopen ([name ".hdr"], "w");
  fprintf (fid, "# Dimensions\n%s\n", sprintf ("%d ", [size(x), ones(1, 16 - ndims (x))]));
  fclose (fid);
  fid = fopen ([name ".cfl"], "w");
  fwrite (fid, [real(x(:)).'; imag(x(:)).'], "float32");
  fclose (fid);
endfunction
