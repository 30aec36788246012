## res = demo ()
## res = demo (opts)
## The road from a raw label file to images, on a synthetic acquisition of a
## known phantom: the scans are written as raw label and raw data files, read
## back with tesmor, sorted with plenhu and reconstructed with the other
## plug-ins; every stage is timed and, where the phantom gives a truth, its
## relative error is printed. PNG images go to a folder named at the end.
##
## opts fields (all optional): N (matrix size, a multiple of 16; default 128),
## ncoils (default 6), outdir (default a new temporary folder), quiet (no
## printing; default false).
## res.stages: struct array of the table rows (name, seconds, err, note);
## res.err: the errors by stage name; res.outdir: the image folder.
function res = demo (opts)
  if (nargin < 1)
    opts = struct ();
  endif
  N = option (opts, "N", 128);
  nc = option (opts, "ncoils", 6);
  outdir = option (opts, "outdir", tempname ());
  quiet = option (opts, "quiet", false);
  if (mod (N, 16) != 0)
    error ("demo: N must be a multiple of 16");
  endif
  if (! exist (outdir, "dir"))
    mkdir (outdir);
  endif
  randn ("state", 20260101);
  rand ("state", 20260101);

  T = stage_table ();

  ## Synthesis: the known object, the coils and the k-space of three scans.
  t = tic ();
  sc = demo_scene (N, nc);
  support = imfill (sc.P > 0.05, "holes");
  noise = 0.002;                          # of the phantom's peak, per image pixel
  nref = N / 4;                           # low-resolution reference scan
  kmin = -N / 8;                          # partial Fourier: ky from kmin to N/2 - 1
  # reference: array coils and the body coil (sensitivity 1, channel nc)
  Kfull = centred_fft2 (cat (4, sc.x .* sc.S, sc.x));
  centre = N / 2 - nref / 2 + (1:nref);
  Kref = reshape (Kfull(centre, centre, 1, :), nref, nref, nc + 1);
  # imaging scan: readout oversampled twice, so the field of view is padded in x
  upad = ((0:2*N-1)' - N) / N;
  xpad = zeros (2 * N, N);
  xpad(N / 2 + (1:N), :) = sc.x;
  Kscan = reshape (centred_fft2 (xpad .* coil_maps (upad, sc.v, nc)), 2 * N, N, nc);
  ky_scan = kmin:2:N/2-1;                 # every second line (R = 2)
  ky_scan = ky_scan(randperm (numel (ky_scan)));
  T = add (T, "synthesis", toc (t), [], sprintf ("%dx%d phantom, %d coils", N, N, nc));

  t = tic ();
  base_ref = fullfile (outdir, "reference");
  base_scan = fullfile (outdir, "scan");
  nl_ref = write_scan (base_ref, Kref, -nref/2:nref/2-1, 0:nc, 2, noise * N);
  nl_scan = write_scan (base_scan, Kscan, ky_scan, 0:nc-1, 1, noise * N * sqrt (2));
  T = add (T, "write labels", toc (t), [],
           sprintf ("%d + %d labels, standard layout", nl_ref, nl_scan));

  t = tic ();
  [dref, lref, labref] = read_scan (base_ref);
  [dscan, lscan, labscan] = read_scan (base_scan);
  ky_read = double (typecast (labscan.e1_profile_nr, "int16"));
  T = add (T, "tesmor", toc (t), mean (ky_read(:)' != ky_scan),
           sprintf ("%d profiles; error: labels read back wrong", columns (dref) + columns (dscan)));

  ## Serdane: the geometry correction of the pixel centres of one slice.
  fov_mm = 250;
  slice_mm = 40;
  t = tic ();
  [px, py] = ndgrid (sc.u * fov_mm, sc.v * fov_mm);
  pz = slice_mm * ones (size (px));
  [cx, cy, cz] = serdane (single (px(:)), single (py(:)), single (pz(:)));
  shift_mm = sqrt ((double (cx) - px(:)) .^ 2 + (double (cy) - py(:)) .^ 2 + (double (cz) - pz(:)) .^ 2);
  T = add (T, "serdane", toc (t), [],
           sprintf ("slice z = %d mm: displacement up to %.2f mm", slice_mm, max (shift_mm)));

  write_png (fullfile (outdir, "truth.png"), sc.P, 1);
  res.stages = T;
  res.err = cell2struct (num2cell ([T.err]), strrep ({T.name}, " ", "_"), 2);
  res.outdir = outdir;
  if (! quiet)
    print_table (T);
    printf ("Images: %s\n", outdir);
  endif
endfunction

function v = option (opts, name, default)
  if (isfield (opts, name))
    v = opts.(name);
  else
    v = default;
  endif
endfunction

function T = stage_table ()
  T = struct ("name", {}, "seconds", {}, "err", {}, "note", {});
endfunction

## err [] means the stage has no truth to compare with (NaN in res.err).
function T = add (T, name, seconds, err, note)
  if (isempty (err))
    err = NaN;
  endif
  T(end + 1) = struct ("name", name, "seconds", seconds, "err", err, "note", note);
endfunction

function print_table (T)
  printf ("%-14s %9s %9s  %s\n", "stage", "time [s]", "error", "");
  for r = T
    if (isnan (r.err))
      e = "-";
    else
      e = sprintf ("%.4f", r.err);
    endif
    printf ("%-14s %9.3f %9s  %s\n", r.name, r.seconds, e, r.note);
  endfor
endfunction
