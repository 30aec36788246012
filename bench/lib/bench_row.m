## r = bench_row (name, size_text, t, t_host, work, unit, t_ref, ref_name)
## One table row. t is the median total time, t_host the do-nothing MEX's time
## for the same inputs and outputs (NaN for rows that are not plug-ins), work
## the amount done (bytes, points, ...) in units of unit per second, t_ref the
## time of the row compared against and ref_name its name ("" for none). The
## headline ratio is t_ref over the whole call; own_ratio is t_ref over the
## plug-in's own time (total minus host). When
## the host's share is not below the total, the plug-in's own time is lost in
## the noise and is reported as NaN rather than as a meaningless rate.
function r = bench_row (name, size_text, t, t_host, work, unit, t_ref = NaN, ref_name = "")
  own = t;
  if (! isnan (t_host))
    own = t - t_host;
    if (own <= 0)
      own = NaN;
    endif
  endif
  r = struct ("name", name, "size", size_text, "t", t, "host", t_host, "own", own,
              "rate", work / own, "unit", unit, "ratio", t_ref / t, "own_ratio", t_ref / own,
              "against", ref_name);
endfunction
