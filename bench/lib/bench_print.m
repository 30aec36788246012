## bench_print (rows)
## Prints benchmark rows as a table: total and host times, the plug-in's own
## time (total minus host), its throughput, and its speed-up over the reference
## on the whole call ("ratio", the headline) and on its own time.
function bench_print (rows)
  printf ("%-44s %-26s %10s %10s %10s %16s %8s %9s  %s\n", "case", "size", "median s",
          "host s", "own s", "throughput", "ratio", "own ratio", "against");
  for r = rows
    host = "-";
    if (! isnan (r.host))
      host = sprintf ("%.4f", r.host);
    endif
    ratio = format_ratio (r.ratio);
    own_ratio = format_ratio (r.own_ratio);
    own = "-";
    rate = "-";
    if (! isnan (r.own))
      own = sprintf ("%.4f", r.own);
      rate = sprintf ("%.4g", r.rate);
    endif
    printf ("%-44s %-26s %10.4f %10s %10s %12s %-3s %8s %9s  %s\n", r.name, r.size, r.t, host,
            own, rate, r.unit, ratio, own_ratio, r.against);
  endfor
  fflush (stdout);
endfunction

function s = format_ratio (x)
  s = "-";
  if (! isnan (x))
    s = sprintf ("%.2fx", x);
  endif
endfunction
