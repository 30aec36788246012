## rows = bench_plenhu ()
## plenhu on 100,000 profiles of 256 samples (16 channels x 6250 profiles, 2
## dynamics, 4 cardiac phases, 782 ky lines each), real and complex, in
## overwrite and average mode, against the same sort in vectorised Octave
## (sub2ind and indexed assignment; accumarray for averaging) and against the
## memory limit: a zero-filled array of the output's size with the data copied
## in. A second size (4 channels, 25,000 profiles) shows that the time grows
## linearly with the profiles. GB/s counts the bytes of Data read.
## The do-nothing MEX with the same outputs takes most of a whole plenhu call
## (the host's zero fill of a large fresh output), so the own time left after
## subtraction is small and noisy; the headline ratio is on the whole call.
function rows = bench_plenhu ()
  rows = [];
  for nchan = [16 4]
    [Data, Labels, np] = make_case (nchan);
    sel = 1:np;
    size_text = sprintf ("%d x 256 profiles", np);
    [~, ~, d] = octave_lines (Labels, sel);
    for cplx = [false true]
      D = Data;
      kind = "real";
      if (cplx)
        D = complex (Data, -Data);
        kind = "complex";
      endif
      bytes = numel (D) * sizeof (D(1)) / 1e9;
      specs = {{"single", cplx, d}};
      null = @() bench_null (specs, D, sel, Labels, [], [], [], []);
      t_limit = bench_time (@() zero_fill_copy (D, d), 3);
      rows = [rows, bench_row(["zeros + copy, " kind], size_text, t_limit, NaN, bytes, "GB/s")];
      for mode = [0 1]
        name = {"overwrite", "average"}{mode + 1};
        [t, t_host] = paired_time (@() plenhu (D, sel, Labels, [], [], [], [], [], [], mode), null, 7);
        t_ref = bench_time (@() octave_sort (D, Labels, sel, mode), 1 + (nchan < 16));
        rows = [rows, bench_row(sprintf ("plenhu %s %s", name, kind), size_text, t, t_host, bytes, "GB/s", ...
                                t_ref, ["Octave " name])];
        if (mode == 0)
          rows = [rows, bench_row(sprintf ("plenhu %s %s", name, kind), size_text, t, t_host, bytes, "GB/s", ...
                                  t_limit, "zeros + copy")];
        endif
      endfor
    endfor
  endfor
endfunction

## Labels of nchan x 6250 profiles: per channel and dynamic 3125 profiles, the
## cardiac phase cycling fastest, then ky. Data: one profile per label.
function [Data, L, np] = make_case (nchan)
  q = (0:3124)';
  [c, p] = ndgrid (0:nchan - 1, 0:6249);
  p = p(:);
  np = numel (p);
  L.typ = ones (np, 1);
  L.chan = c(:);
  L.dyn = floor (p / 3125);
  L.card = mod (p, 4);
  L.ky = floor (mod (p, 3125) / 4) - 390;
  L.rtop = 100 * L.card + 50;
  L.rr = 400 * ones (np, 1);
  rand ("seed", 1);
  Data = rand (256, np, "single");
endfunction

## Lines (1-based), counts and output size of the sort, in vectorised Octave.
function [ln, nlines, d] = octave_lines (L, sel)
  ky = L.ky(sel);
  [~, ~, ich] = unique (L.chan(sel));
  [~, ~, idy] = unique (L.dyn(sel));
  [~, ~, ica] = unique (L.card(sel));
  d = [256, max(ky) - min(ky) + 1, 1, max(ich), max(idy), max(ica), 1, 1, 1, 1, 1, 1];
  ln = sub2ind (d(2:6), ky - min (ky) + 1, ones (size (ky)), ich, idy, ica);
  nlines = prod (d(2:end));
endfunction

function O = octave_sort (D, L, sel, mode)
  [ln, nlines, d] = octave_lines (L, sel);
  ns = rows (D);
  if (mode == 0)
    O = zeros (ns, nlines, "like", D);
    O(:, ln) = D(:, 1:numel (sel));
  else
    subs = [repmat((1:ns)', numel (ln), 1), kron(ln(:), ones (ns, 1))];
    O = accumarray (subs, D(:), [ns nlines]);
    cnt = accumarray (ln(:), 1, [nlines 1])';
    O = O ./ max (cnt, 1);
  endif
  O = reshape (O, d);
endfunction

function Z = zero_fill_copy (D, d)
  Z = zeros (d, "like", D);
  Z(1:numel (D)) = D;
endfunction

## Medians of nrep alternating calls of f and of the host-overhead call g, so
## that both see the same load on a shared machine.
function [t, t_host] = paired_time (f, g, nrep)
  f ();
  g ();
  ts = zeros (2, nrep);
  for k = 1:nrep
    t0 = tic ();
    f ();
    ts(1, k) = toc (t0);
    t0 = tic ();
    g ();
    ts(2, k) = toc (t0);
  endfor
  t = median (ts(1, :));
  t_host = median (ts(2, :));
endfunction
