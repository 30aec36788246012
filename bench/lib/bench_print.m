## bench_print (rows)
## Prints benchmark rows as a table: total and host times, the plug-in's own
## time (total minus host), its throughput and its speed-up over the reference.
function bench_print (rows)
  printf ("%-44s %-26s %10s %10s %10s %16s %8s  %s\n", "case", "size", "median s",
          "host s", "own s", "throughput", "ratio", "against");
  for r = rows
    host = "-";
    if (! isnan (r.host))
      host = sprintf ("%.4f", r.host);
    endif
    ratio = "-";
    if (! isnan (r.ratio))
      ratio = sprintf ("%.2fx", r.ratio);
    endif
    own = "-";
    rate = "-";
    if (! isnan (r.own))
      own = sprintf ("%.4f", r.own);
      rate = sprintf ("%.4g", r.rate);
    endif
    printf ("%-44s %-26s %10.4f %10s %10s %12s %-3s %8s  %s\n", r.name, r.size, r.t, host,
            own, rate, r.unit, ratio, r.against);
  endfor
  fflush (stdout);
endfunction
