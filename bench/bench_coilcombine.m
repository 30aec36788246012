## rows = bench_coilcombine ()
## Root sum of squares and phase-preserving sum of squares of real and complex
## single 256x256x64x16 over dimension 4, against Octave's fastest forms:
## sqrt (sumsq (x, 4)) and sqrt (sumsq (x, 4)) .* exp (1i * angle (sum (abs (x) .* x, 4)))
## (the extra-attribute dimension has length 1, so each channel's weight is
## its own magnitude). GB/s counts the bytes of Data read.
function rows = bench_coilcombine ()
  rows = [];
  d = [256 256 64 16];
  out = d(1:3);
  for cplx = [false true]
    x = randn (d, "single");
    kind = "real single";
    if (cplx)
      x = complex (x, randn (d, "single"));
      kind = "complex single";
    endif
    bytes = numel (x) * sizeof (x(1)) / 1e9;

    t = bench_time (@() coilcombine (x), 5);
    t_host = bench_time (@() bench_null ({{"single", false, out}}, x, 4), 5);
    t_ref = bench_time (@() sqrt (sumsq (x, 4)), 3);
    rows = [rows, bench_row(["coilcombine sos " kind], "256^2x64x16", t, t_host, bytes, "GB/s", t_ref, "sqrt (sumsq (x, 4))")];

    t = bench_time (@() coilcombine (x, 4, 2), 5);
    t_host = bench_time (@() bench_null ({{"single", true, out}}, x, 4, 2), 5);
    t_ref = bench_time (@() sqrt (sumsq (x, 4)) .* exp (1i * angle (sum (abs (x) .* x, 4))), 3);
    rows = [rows, bench_row(["coilcombine pcsos " kind], "256^2x64x16", t, t_host, bytes, "GB/s", t_ref, "vectorised Octave pcsos")];
  endfor
endfunction
