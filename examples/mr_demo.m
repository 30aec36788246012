## mr_demo ()
## res = mr_demo (opts)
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
function varargout = mr_demo (opts)
  if (nargin < 1)
    opts = struct ();
  endif
  N = option (opts, "N", 128);
  nc = option (opts, "ncoils", 6);
  outdir = option (opts, "outdir", tempname ());
  quiet = option (opts, "quiet", false);
  if (mod (N, 16) != 0)
    error ("mr_demo: N must be a multiple of 16");
  endif
  if (! exist (outdir, "dir"))
    mkdir (outdir);
  endif
  randn ("state", 20260101);
  rand ("state", 20260101);

  T = stage_table ();

  ## Synthesis: the known object, the coils and the k-space of the Cartesian
  ## scans (the radial scan is synthesized on its own road below).
  t = tic ();
  sc = demo_scene (N, nc);
  noise = 0.002;                          # image noise, of the phantom's peak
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

  ## k-space noise of sigma gives image noise sigma / sqrt(pixels of the transform)
  t = tic ();
  base_ref = fullfile (outdir, "reference");
  base_scan = fullfile (outdir, "scan");
  nl_ref = write_scan (base_ref, Kref, -nref/2:nref/2-1, 0:nc, 2, noise * N);
  nl_scan = write_scan (base_scan, Kscan, ky_scan, 0:nc-1, 1, noise * N * sqrt (2));
  T = add (T, "write labels", toc (t), [],
           sprintf ("%d + %d labels, standard layout", nl_ref, nl_scan));

  t = tic ();
  [dref, lref] = read_scan (base_ref);
  [dscan, lscan, labscan] = read_scan (base_scan);
  ky_read = double (typecast (labscan.e1_profile_nr, "int16"));
  T = add (T, "tesmor", toc (t), mean (ky_read(:)' != ky_scan),
           sprintf ("%d profiles; error: share of ky labels read back wrong",
                   columns (dref) + columns (dscan)));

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

  ## Reference scan: two averages sorted into one low-resolution k-space,
  ## tapered, zero-filled to the full matrix; the body coil is the last channel.
  if (ready ({"plenhu", "ostrel", "brenvik", "moltrav"}))
    t = tic ();
    [Kr, ~] = plenhu (dref, uint32 (1:columns (dref)), lref, [-nref/2, nref/2-1], [0 0],
                      1, 1, [nref nref 1], [], 1, true, []);
    ref_truth = reshape (Kref, nref, nref, 1, nc + 1);
    T = add (T, "plenhu ref", toc (t), rel_err (Kr, ref_truth),
             sprintf ("%d profiles, 2 averages -> %s; against noiseless k-space",
                     columns (dref), size_text (Kr)));

    t = tic ();
    brenvik (Kr);
    T = add (T, "brenvik", toc (t), [], "Hamming taper of the reference k-space");

    t = tic ();
    ref_img = centred_ifft2 (ostrel (Kr, N, N, []));
    T = add (T, "ostrel ref", toc (t), [], sprintf ("reference zero-filled to %dx%d", N, N));

    t = tic ();
    maps = moltrav (ref_img(:, :, :, 1:nc), ref_img(:, :, 1, nc + 1));
    in = repmat (sc.support, [1 1 1 nc]);
    T = add (T, "moltrav", toc (t), rel_err (maps(in), sc.S(in)),
             "sensitivities; error inside the object");
    write_png (fullfile (outdir, "sensitivities.png"), tile_images (maps, nc / 2), 1);
  else
    T = skip (T, "reference", {"plenhu", "ostrel", "brenvik", "moltrav"});
  endif

  ## Imaging scan: R = 2 and partial Fourier in ky, sorted and zero-filled;
  ## folded coil images from the measured (even) ky lines, the readout
  ## oversampling cropped away in the image.
  if (ready ({"plenhu", "ostrel", "coilcombine"}))
    t = tic ();
    [Ks, ~] = plenhu (dscan, uint32 (1:columns (dscan)), lscan, [kmin, N/2-1], [0 0],
                      1, 1, [2*N N 1]);
    measured = ky_scan + N / 2 + 1;
    T = add (T, "plenhu scan", toc (t),
             rel_err (Ks(:, measured, 1, :), reshape (Kscan(:, measured, :), 2 * N, [], 1, nc)),
             sprintf ("%d profiles -> %s; against noiseless k-space",
                     columns (dscan), size_text (Ks)));

    t = tic ();
    folded = ostrel (centred_ifft2 (Ks(:, 1:2:end, :, :)), N, [], []);
    T = add (T, "ostrel crop", toc (t), [], sprintf ("readout %d -> %d", 2 * N, N));

    t = tic ();
    folded_sos = coilcombine (folded);
    T = add (T, "coilcombine fold", toc (t), [], "root sum of squares of the folded coils");
    write_png (fullfile (outdir, "folded.png"), folded_sos, max (folded_sos(:)));
  else
    T = skip (T, "imaging scan", {"plenhu", "ostrel", "coilcombine"});
  endif

  if (exist ("maps", "var") && exist ("folded", "var") && ready ({"kavrin", "homodyne"}))
    t = tic ();
    unfolded = kavrin (folded, maps, eye (nc, "single"), [N N 1]);
    T = add (T, "kavrin", toc (t), rel_err (abs (unfolded), sc.P), "SENSE R = 2, partial Fourier zero-filled");
    write_png (fullfile (outdir, "unfolded.png"), unfolded, 1);

    ## Homodyne: weight the partial k-space, phase-correct with its symmetric centre.
    t = tic ();
    U = centred_fft2 (unfolded);
    centre_band = homodyne ("filter", U, [], [kmin, N/2-1], []);
    low = centred_ifft2 (ostrel (centre_band, N, N, []));
    hd = centred_ifft2 (U);
    homodyne ("multiply", hd, low);
    hd = real (hd);
    T = add (T, "homodyne", toc (t), rel_err (hd, sc.P),
             sprintf ("partial Fourier %d/%d lines", N / 2 - kmin, N));
    write_png (fullfile (outdir, "homodyne.png"), max (hd, 0), 1);
  else
    T = skip (T, "unfolding", {"plenhu", "ostrel", "moltrav", "kavrin", "homodyne"});
  endif

  ## Radial scan of the same object, gridded coil by coil, coils combined.
  if (ready ({"gridder", "ostrel", "coilcombine"}))
    t = tic ();
    nspokes = N;
    kr = (-N:N-1)' / 2;
    dkr = 0.5;
    angles = pi * (0:nspokes-1) / nspokes;
    kx = kr * cos (angles);
    ky = kr * sin (angles);
    F = radial_nudft (sc.x .* sc.S, kx(:), ky(:));
    F += noise * N * complex (randn (size (F)), randn (size (F))) / sqrt (2);
    # density compensation: the k-space area each sample stands for
    w = abs (kr) * dkr * (pi / nspokes);
    w(kr == 0) = (pi / nspokes) * dkr ^ 2 / 4;
    w = repmat (w, nspokes, 1);
    T = add (T, "radial scan", toc (t), [], sprintf ("%d spokes x %d samples", nspokes, 2 * N));

    t = tic ();
    os = 2;
    width = 4;
    grid_size = single ([N N 1]);
    kpos = single ([kx(:), ky(:), zeros(numel (kx), 1)]);
    G = gridder (kpos, single (F), single (w), grid_size, single (os), single (width));
    apod = gridder (single ([0 0 0]), single (1), single (1), grid_size, single (os), single (width));
    radial = ostrel (centred_ifft2 (G) ./ centred_ifft2 (apod), N, N, []) / N ^ 2;
    T = add (T, "gridder", toc (t), rel_err (radial, sc.x .* sc.S), "Kaiser-Bessel, coil images");
    write_png (fullfile (outdir, "gridded.png"), tile_images (radial, nc / 2), 0.6 * max (abs (radial(:))));

    t = tic ();
    combined = coilcombine (radial);
    rss = sqrt (sum (abs (sc.S) .^ 2, 4));
    T = add (T, "coilcombine", toc (t), rel_err (combined, sc.P .* rss),
             "root sum of squares of the radial coils");
    write_png (fullfile (outdir, "combined.png"), combined, 0.8 * max (combined(:)));
  else
    T = skip (T, "radial", {"gridder", "ostrel", "coilcombine"});
  endif

  res.stages = T;
  res.err = cell2struct (num2cell ([T.err]), strrep ({T.name}, " ", "_"), 2);
  res.outdir = outdir;
  if (! quiet)
    print_table (T);
    printf ("Images: %s\n", outdir);
  endif
  if (nargout > 0)
    varargout{1} = res;
  endif
endfunction

function v = option (opts, name, default)
  if (isfield (opts, name))
    v = opts.(name);
  else
    v = default;
  endif
endfunction

## Relative L2 error of a against the truth b.
function e = rel_err (a, b)
  e = norm (double (a(:)) - double (b(:))) / norm (double (b(:)));
endfunction

function s = size_text (A)
  s = strjoin (arrayfun (@num2str, size (A), "UniformOutput", false), "x");
endfunction

## True when every named plug-in is built (a MEX file on the path).
function ok = ready (names)
  ok = all (cellfun (@(f) exist (f, "file") == 3, names));
endfunction

function T = skip (T, name, names)
  missing = names(cellfun (@(f) exist (f, "file") != 3, names));
  T = add (T, name, 0, [], ["skipped: not built: " strjoin(missing, ", ")]);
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
  printf ("%-17s %9s %9s  %s\n", "stage", "time [s]", "error", "");
  for r = T
    if (isnan (r.err))
      e = "-";
    else
      e = sprintf ("%.4f", r.err);
    endif
    printf ("%-17s %9.3f %9s  %s\n", r.name, r.seconds, e, r.note);
  endfor
  printf ("Error column: relative L2 error against the known phantom, unless the note names another truth\n");
endfunction
