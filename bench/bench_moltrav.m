## rows = bench_moltrav ()
## Sensitivity maps of 256 x 256 x 20 x 16 complex single coil images (320
## images) against a 256 x 256 x 20 body-coil array, defaults (smoothing and
## extrapolation on), on one thread and on all threads. The OpenMP runtime reads
## its thread count once, at start-up, so each thread count runs in a child
## Octave process of its own.
function rows = bench_moltrav ()
  here = fileparts (mfilename ("fullpath"));
  mexdir = fileparts (which ("moltrav"));
  nulldir = fileparts (which ("bench_null"));
  nimg = 320;
  size_text = "256x256x20x16 c / 256x256x20";
  threads = unique ([1, min(8, nproc()), nproc()]);
  t = zeros (size (threads));
  t_host = zeros (size (threads));
  for k = 1:numel (threads)
    [t(k), t_host(k)] = time_in_child (threads(k), here, mexdir, nulldir);
  endfor
  rows = bench_row ("moltrav defaults, 1 thread", size_text, t(1), t_host(1), nimg, "img");
  own1 = max (t(1) - t_host(1), eps);
  for k = 2:numel (threads)
    rows(end+1) = bench_row (sprintf ("moltrav defaults, %d threads", threads(k)), size_text,
                             t(k), t_host(k), nimg, "img", own1, "1 thread");
  endfor
endfunction

function [t, t_host] = time_in_child (nthreads, here, mexdir, nulldir)
  code = ["rand ('seed', 1); randn ('seed', 1); n = 256; [x, y] = ndgrid (1:n, 1:n);", ...
          "disk = single ((x - 128).^2 + (y - 128).^2 < 100^2);", ...
          "B = repmat (disk .* (1 + 0.2 * single (rand (n))), [1 1 20]);", ...
          "C = complex (single (randn (n, n, 20, 16)), single (randn (n, n, 20, 16))) .* B;", ...
          "t = bench_time (@() moltrav (C, B), 3);", ...
          "th = bench_time (@() bench_null ({{'single', 1, size(C)}}, C, B), 3);", ...
          "printf ('TIMES %.6f %.6f\\n', t, th);"];
  cmd = sprintf ("OMP_NUM_THREADS=%d octave-cli --norc --no-history --no-window-system --path %s --path %s --path %s --eval \"%s\" 2>/dev/null",
                 nthreads, mexdir, nulldir, fullfile (here, "lib"), code);
  [status, out] = system (cmd);
  tok = regexp (out, 'TIMES (\S+) (\S+)', "tokens", "once");
  if (status != 0 && isempty (tok))
    error ("bench_moltrav: the %d-thread run failed: %s", nthreads, out);
  endif
  t = str2double (tok{1});
  t_host = str2double (tok{2});
endfunction
