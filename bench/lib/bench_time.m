## t = bench_time (f, nrep)
## Median wall time in seconds of nrep calls of f, after one warm-up call.
function t = bench_time (f, nrep = 5)
  f ();
  ts = zeros (1, nrep);
  for k = 1:nrep
    t0 = tic ();
    f ();
    ts(k) = toc (t0);
  endfor
  t = median (ts);
endfunction
