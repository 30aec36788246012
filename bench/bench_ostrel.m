## rows = bench_ostrel ()
## Pad 128x128x64x8 to 256x256x64x8 and crop back, real and complex, single and
## double, against preallocated zeros plus indexed assignment in Octave. The
## plug-in's own time is the copy alone, timed inside the call by
## ostrel_timing_probe (the host's conversion of a fresh output takes the page
## faults the copy did not, so a do-nothing call's time cannot be subtracted);
## "host s" is the rest of the call. GB/s counts the bytes the copy reads and
## writes; the "vs copy" rows compare it with a plain all-thread copy of the
## output size (the memory limit).
function rows = bench_ostrel ()
  rows = [];
  small = [128 128 64 8];
  big = [256 256 64 8];
  r1 = 65:192;
  for cls = {"single", "double"}
    for cplx = [true false]
      x = rand (small, cls{1});
      kind = ["real " cls{1}];
      if (cplx)
        x = complex (x, rand (small, cls{1}));
        kind = ["complex " cls{1}];
      endif
      y = ostrel (x, big(1), big(2), big(3));
      work = 2 * numel (x) * sizeof (x(1)) / 1e9;
      copy_dst = y + 0;
      t_copy = bench_time (@() bench_copy_probe (copy_dst, y), 5);
      copy_rate = 2 * numel (y) * sizeof (y(1)) / 1e9 / t_copy;

      t = bench_time (@() ostrel (x, big(1), big(2), big(3)), 5);
      t_own = core_time (x, big);
      t_ref = bench_time (@() pad_octave (x, big, r1, cls{1}), 3);
      rows = [rows, bench_row(["ostrel pad " kind], "128^2x64x8 -> 256^2x64x8", t, t - t_own, work, "GB/s", t_ref, "zeros + indexing")];
      rows = [rows, bench_row(["  pad vs copy " kind], "", t, t - t_own, work, "GB/s", work / copy_rate, "all-thread copy")];

      t = bench_time (@() ostrel (y, small(1), small(2), small(3)), 5);
      t_own = core_time (y, small);
      t_ref = bench_time (@() y(r1, r1, :, :), 3);
      rows = [rows, bench_row(["ostrel crop " kind], "256^2x64x8 -> 128^2x64x8", t, t - t_own, work, "GB/s", t_ref, "indexing")];
      rows = [rows, bench_row(["  crop vs copy " kind], "", t, t - t_own, work, "GB/s", work / copy_rate, "all-thread copy")];
      rows = [rows, bench_row(["copy probe " kind], "256^2x64x8", t_copy, NaN, 2 * numel (y) * sizeof (y(1)) / 1e9, "GB/s")];
    endfor
  endfor
endfunction

## Median time of the copy alone over 5 calls after a warm-up.
function t = core_time (x, sz)
  [~, t] = ostrel_timing_probe (x, sz(1), sz(2), sz(3));
  ts = zeros (1, 5);
  for k = 1:5
    [~, ts(k)] = ostrel_timing_probe (x, sz(1), sz(2), sz(3));
  endfor
  t = median (ts);
endfunction

function y = pad_octave (x, big, r1, cls)
  y = zeros (big, cls);
  y(r1, r1, :, :) = x;
endfunction
