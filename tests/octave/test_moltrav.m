## moltrav: sensitivity maps as the masked ratio of coil to body-coil images,
## extrapolated ring by ring and smoothed by a weighted local plane fit.
## Parameter structs are read by position: fields 3/4 fit half-width and sigma,
## 5 extrapolation method, 7/8 its half-width and sigma, 9 rings, 10 mask mode,
## 11 cutoff factor, 12 fill dilations.

%!shared C, B, P, mkpars
%! rand ("seed", 5); randn ("seed", 5);
%! [r, c] = ndgrid (1:24, 1:20);
%! inside = (r - 12).^2 + (c - 10).^2 <= 49;
%! B = single (inside .* (1 + 0.5 * rand (24, 20)) + 0.01 * rand (24, 20));
%! C = complex (single (randn (24, 20, 3)), single (randn (24, 20, 3))) .* B;
%! P = {1, 1, 4, 2, 1, 1, 4, 2, 5, 1, 1, 2};
%! mkpars = @(v) cell2struct (v(:), arrayfun (@(k) sprintf ("f%02d", k), 1:numel (v), "UniformOutput", false), 1);

%!error <There must be at least 2 inputs\.> moltrav (single (1))
%!error <Too many input arguments\.> moltrav (C, B, 1, 1, struct (), 1)
%!error <The smooth switch must be of type double> moltrav (C, B, single (1))
%!error <The smooth switch must be of type double> moltrav (C, B, true)
%!error <The smooth switch can only have the values 0/1> moltrav (C, B, 2)
%!error <The smooth switch can only have the values 0/1> moltrav (C, B, -1)
%!error <The extrapolate switch must be of type double> moltrav (C, B, 1, int32 (1))
%!error <The extrapolate switch can only have the values 0/1> moltrav (C, B, 0, 2.5)
%!error <The smooth switch can only have the values 0/1> moltrav (double (C), B, 3)
%!error <The coil images must be of type single\.> moltrav (double (C), B, 1, 1)
%!error <The coil images must be of type single\.> moltrav (double (C), double (B))
%!error <The bodycoil images must be of type single\.> moltrav (C, double (B))
%!error <The coil and the bodycoil images must have the same number of dimensions\.> moltrav (C, B(:,:,1))
%!error <The coil and the bodycoil images must have the same number of dimensions\.> moltrav (C, zeros (24, 20, 3, 2, 2, "single"))
%!error <The matrix size of coil and bodycoil images must be the same\.> moltrav (C(:,:,1), B(1:23,:))
%!error <The matrix size of coil and bodycoil images must be the same\.> moltrav (C, repmat (B, [1 1 2]))
%!error <The matrix size of coil and bodycoil images must be the same\.> moltrav (C(:,:,1), repmat (B, [1 1 3]))

%!test
%! ## Switches are truncated toward zero; with three inputs extrapolation stays on.
%! Bs = repmat (B, [1 1 3]);
%! assert (moltrav (C, Bs, 0.7, -0.5), moltrav (C, Bs, 0, 0));
%! assert (moltrav (C, Bs, 1.9, 1.99), moltrav (C, Bs, 1, 1));
%! assert (moltrav (C, Bs, 0), moltrav (C, Bs, 0, 1));
%! assert (moltrav (C, Bs), moltrav (C, Bs, 1, 1));
%! assert (any (moltrav (C, Bs, 0)(:) != moltrav (C, Bs, 0, 0)(:)));

%!test
%! ## Smoothing and extrapolation off: the masked ratio C / B. Mask mode 1 puts
%! ## the global cutoff in the gap between background (< 0.01) and signal (> 1).
%! Bc = complex (repmat (B, [1 1 3]), single (0.3) * repmat (B, [1 1 3]));
%! S = moltrav (C, Bc, 0, 0);
%! want = single (double (C) ./ double (Bc) .* (abs (Bc) > 0.5));
%! assert (class (S), "single");
%! assert (size (S), size (C));
%! assert (S, want, -2e-6);

%!test
%! ## Mask mode 2 thresholds the coil magnitudes against the coil array's cutoff;
%! ## a body-coil zero inside the mask gives 0, not a not-a-number.
%! Cm = single (repmat (0.001, 24, 20)); Cm(5:20, 4:17) = 3 + 1i;
%! Bm = single (2 * ones (24, 20)); Bm(10, 10) = 0;
%! pars = P; pars{10} = 2;
%! S = moltrav (Cm, Bm, 0, 0, mkpars (pars));
%! want = single (Cm / 2) .* (abs (Cm) > 1); want(10, 10) = 0;
%! assert (S, want, -1e-7);
%! ## Modes 3 and others keep every pixel of non-zero magnitude.
%! for mode = {3, 4, 0, -7}
%!   pars{10} = mode{1};
%!   assert (moltrav (Cm, Bm, 0, 0, mkpars (pars)), single (Cm / 2) .* (Bm != 0), -1e-7);
%! endfor

%!test
%! ## Body-coil lookup: coil position over dimension 4 is ignored; a body-coil
%! ## array with several images there is read at position 1 of it.
%! rand ("seed", 2);
%! cases = {[6 5 10 8], [6 5 10]; [6 5 3 4 2], [6 5 3 1 2]; [6 5 3 4], [6 5 3 7]; ...
%!          [6 5 1 4], [6 5]; [6 5 3], [6 5 3]; [6 5 3 4 2], [6 5 3 3 2]; ...
%!          [6 5 2 4 3 2], [6 5 2 2 3 2]};
%! pars = P; pars{10} = 3;
%! for k = 1:rows (cases)
%!   Ck = single (rand (cases{k, 1}) + 1i * rand (cases{k, 1}));
%!   Bk = single (0.5 + rand (cases{k, 2}));
%!   S = moltrav (Ck, Bk, 0, 0, mkpars (pars));
%!   sz = [cases{k, 1}, 1, 1, 1];
%!   for i = 1:prod (sz(3:end))
%!     [z, c, e, d] = ind2sub (sz(3:6), i);
%!     want = Ck(:, :, z, c, e, d) ./ Bk(:, :, z, 1, e, d);
%!     assert (S(:, :, z, c, e, d), want, -2e-6);
%!   endfor
%! endfor

%!test
%! ## Echo 2 of four coils divided by body-coil images 10 to 12, position 1 of
%! ## three along dimension 4 of echo 2.
%! b = repmat (reshape (single (1:18), 1, 1, 3, 3, 2), 4, 4);
%! o = moltrav (ones (4, 4, 3, 4, 2, "single"), b, 0, 0, mkpars ({1 1 4 2 1 1 4 2 5 3 1 2}));
%! assert (squeeze (o(1, 1, :, :, 2)), repmat (single (1 ./ (10:12)'), 1, 4));
%! assert (squeeze (o(2, 3, :, :, 1)), repmat (single (1 ./ (1:3)'), 1, 4));

%!test
%! ## A real coil array with a complex body-coil array: imaginary parts 0.
%! S = moltrav (real (C), complex (repmat (B, [1 1 3]), repmat (B, [1 1 3])));
%! assert (all (imag (S(:)) == 0));
%! assert (any (real (S(:)) != 0));

%!test
%! ## Empty stacks give empty complex single maps of the same size.
%! for sz = {[8 8 0], [8 8 3 0], [0 8]}
%!   S = moltrav (zeros (sz{1}, "single"), zeros (sz{1}(1:min (3, end)), "single"));
%!   assert (size (S), sz{1});
%!   assert (class (S), "single");
%! endfor

%!test
%! ## Parameters are taken by position; fields 1, 2 and 6 have no effect.
%! Bs = repmat (B, [1 1 3]);
%! pars = P; pars([1 2 6]) = {-4, 99, 1e6};
%! s = cell2struct (pars(:), {"q", "w", "e", "r", "t", "y", "u", "i", "o", "p", "a", "s"}, 1);
%! assert (moltrav (C, Bs, 1, 1, s), moltrav (C, Bs));
%! pars = P; pars{3} = 2;
%! assert (any (moltrav (C, Bs, 1, 1, mkpars (pars))(:) != moltrav (C, Bs)(:)));

%!test
%! ## A complex plane S = a + b x + c y on a disk: extrapolation (method 1)
%! ## continues it over five rings and the smoothing reproduces it.
%! pkg load image
%! [r, c] = ndgrid (0:39, 0:35);
%! disk = (r - 19).^2 + (c - 17).^2 <= 64;
%! plane = (0.8 - 0.3i) + (0.02 + 0.01i) * c + (-0.015 + 0.025i) * r;
%! Bp = single (disk .* (1 + 0.3 * cos (r / 3) .* sin (c / 4)));
%! Cp = single (plane) .* Bp;
%! grown = disk;
%! for k = 1:5
%!   grown = imdilate (grown, ones (3));
%! endfor
%! S = moltrav (Cp, Bp);
%! assert (S, single (plane .* grown), 2e-4);
%! assert (moltrav (Cp, Bp, 1, 0), single (plane .* disk), 2e-4);

%!test
%! ## Smoothing against a brute-force weighted least-squares fit in double
%! ## precision (B = 1, so S is C itself and the weights are 1 / |C|).
%! rand ("seed", 9);
%! rows = 14; cols = 13;
%! Cs = single ((rand (rows, cols) - 0.5) + 1i * (rand (rows, cols) - 0.5));
%! Cs(rand (rows, cols) < 0.3) = 0;
%! Bs = ones (rows, cols, "single");
%! for hw = {[4 2], [1 1], [2 3]}
%!   a = hw{1}(1); s = hw{1}(2);
%!   pars = P; pars{3} = a; pars{4} = s;
%!   got = moltrav (Cs, Bs, 1, 0, mkpars (pars));
%!   want = zeros (rows, cols);
%!   for c = 1:cols
%!     for r = 1:rows
%!       if (Cs(r, c) == 0) continue; endif
%!       A = []; w = []; v = [];
%!       for x = -a:a
%!         for y = -a:a
%!           rr = r + y; cc = c + x;
%!           if (rr < 1 || cc < 1 || rr > rows || cc > cols || Cs(rr, cc) == 0) continue; endif
%!           A(end+1, :) = [1 x y];
%!           w(end+1, 1) = exp (-(x^2 + y^2) / s^2) / abs (double (Cs(rr, cc)));
%!           v(end+1, 1) = Cs(rr, cc);
%!         endfor
%!       endfor
%!       N = A' * (w .* A);
%!       if (rank (N) == 3)
%!         coef = N \ (A' * (w .* v));
%!         want(r, c) = coef(1);
%!       endif
%!     endfor
%!   endfor
%!   assert (abs (double (got) - want) <= 1e-3 * (1 + abs (want)));
%! endfor

%!test
%! ## Extrapolation by each method against a brute-force reference in double
%! ## precision: ring by ring from the previous support, B filled with half its
%! ## mean on each ring, method 3 held between min + 0.1 range and twice the max.
%! rand ("seed", 4);
%! rows = 17; cols = 15;
%! [r0, c0] = ndgrid (1:rows, 1:cols);
%! supp = ((r0 - 8).^2 / 9 + (c0 - 7).^2 / 16 <= 1) | (r0 == 3 & c0 > 9);
%! Ce = single (supp .* ((1 + rand (rows, cols)) .* exp (2i * rand (rows, cols))));
%! Be = single (supp .* (0.5 + rand (rows, cols)) + ! supp * 1e-3);
%! for method = 1:3
%!   pars = P; pars{5} = method; pars{7} = 2; pars{8} = 2; pars{9} = 3; pars{10} = 3;
%!   got = moltrav (Ce, Be, 0, 1, mkpars (pars));
%!   S = double (Ce) ./ double (Be); S(! supp) = 0; Bw = double (Be);
%!   m = abs (S(S != 0)); hi = 2 * max (m); lo = min (m) + 0.1 * (max (m) - min (m));
%!   mask = S != 0;
%!   for pass = 1:3
%!     old = mask; mask = conv2 (double (old), ones (3), "same") > 0; ring = mask & ! old;
%!     Bw(ring) = mean (Bw(:)) / 2;
%!     W = abs (Bw ./ S); W(S == 0) = 0;
%!     Snew = S;
%!     for g = find (ring)'
%!       [r, c] = ind2sub ([rows cols], g);
%!       A = []; w = []; v = [];
%!       for x = -2:2
%!         for y = -2:2
%!           rr = r + y; cc = c + x;
%!           if (rr < 1 || cc < 1 || rr > rows || cc > cols || ! old(rr, cc)) continue; endif
%!           A(end+1, :) = [1 x y]; w(end+1, 1) = exp (-(x^2 + y^2) / 4) * W(rr, cc); v(end+1, 1) = S(rr, cc);
%!         endfor
%!       endfor
%!       if (isempty (w)) continue; endif
%!       N = A' * (w .* A); F = 0;
%!       if (rank (N) == 3) F = (N \ (A' * (w .* v)))(1); endif
%!       M = sum (w .* v) / sum (w);
%!       V = {F, M, F}{method};
%!       if (method == 3)
%!         if (abs (F) < abs (M)) V = M; endif
%!         if (abs (V) < lo) V *= lo / abs (V); endif
%!         if (abs (V) > hi) V *= hi / abs (V); endif
%!       endif
%!       Snew(g) = V;
%!     endfor
%!     S = Snew;
%!   endfor
%!   assert (abs (double (got) - S) <= 1e-3 * (1 + abs (S)), sprintf ("method %d", method));
%! endfor

%!test
%! ## The result does not depend on the thread count: one thread in a child
%! ## process against the default team here.
%! rand ("seed", 3);
%! Ct = single (randn (40, 36, 4, 6) + 1i * randn (40, 36, 4, 6));
%! Bt = single (1 + rand (40, 36, 4));
%! f = [tempname() ".mat"];
%! save ("-binary", f, "Ct", "Bt");
%! mexdir = fileparts (which ("moltrav"));
%! cmd = sprintf (["OMP_NUM_THREADS=1 octave-cli --norc --no-window-system --path %s --eval ", ...
%!                 "\"load ('%s'); S1 = moltrav (Ct, Bt); save ('-binary', '%s', 'S1');\" 2>&1"], mexdir, f, f);
%! [status, out] = system (cmd);
%! load (f, "S1");
%! delete (f);
%! assert (S1, moltrav (Ct, Bt));

%!test
%! ## Mask hole filling (test-only probe of the helper that calls radon and
%! ## iradon back) against the same steps written here with the image package.
%! ## The probe runs in a child process: two MEX files in one sanitized Octave
%! ## process collide on the host's shared marker symbol.
%! pkg load image
%! [r, c] = ndgrid (1:40, 1:40);
%! ring = int32 ((r - 20).^2 + (c - 21).^2 <= 144 & (r - 20).^2 + (c - 21).^2 > 16);
%! [r, c] = ndgrid (1:100, 1:60);
%! blob = int32 (abs (r - 50) < 30 & abs (c - 28) < 20 & ! (abs (r - 45) < 4 & abs (c - 30) < 3));
%! bar = zeros (30, 30, "int32"); bar(10:20, 15) = 1;
%! masks = {}; pars = {}; want = {};
%! for m = {ring, blob, bar}
%!   for dil = [0 2]
%!     mask = m{1};
%!     [nr, nc] = size (mask);
%!     R = radon (double (mask), 0:179);
%!     for k = 1:columns (R)
%!       nz = find (R(:, k) != 0);
%!       if (numel (nz) > 0 && nz(1) != nz(end))
%!         i = (0:rows (R) - 1)';
%!         f = nz(1) - 1; l = nz(end) - 1;
%!         R(:, k) = (i >= f & i <= l) .* sin ((i - f) * (pi / (l - f)));
%!       endif
%!     endfor
%!     S = max (nr, nc);
%!     I = iradon (R, 0:179, "linear", "Ram-Lak", 1, S);
%!     F = single (abs (I(end - nr + 1:end, end - nc + 1:end)));
%!     peak = max (F(:)); t = single (0.9); count = nnz (mask == 1);
%!     for attempt = 1:9
%!       cand = F >= t * peak;
%!       if (nnz (double (mask) - cand == 1) < 0.05 * count) break; endif
%!       t = single (double (t) - 0.1);
%!     endfor
%!     w = mask | cand;
%!     for k = 1:dil
%!       w = imdilate (w, ones (3));
%!     endfor
%!     masks{end+1} = mask; pars{end+1} = [1 1 4 2 1 1 4 2 5 1 1 dil]; want{end+1} = int32 (w);
%!   endfor
%! endfor
%! ## An empty mask: every candidate is all ones, so the mask fills up.
%! masks{end+1} = zeros (12, 9, "int32"); pars{end+1} = [1 1 4 2 1 1 4 2 5 1 1 -3];
%! want{end+1} = ones (12, 9, "int32");
%! f = [tempname() ".mat"];
%! save ("-binary", f, "masks", "pars");
%! probedir = fileparts (file_in_loadpath ("moltrav_probe.mex"));
%! code = sprintf (["pkg load image; load ('%s'); got = cellfun (@(m, p) moltrav_probe ('process_mask', m, p), ", ...
%!                  "masks, pars, 'UniformOutput', false); save ('-binary', '%s', 'got');"], f, f);
%! system (sprintf ("octave-cli --norc --no-window-system --path %s --eval \"%s\" 2>&1", probedir, code));
%! load (f, "got");
%! delete (f);
%! for k = 1:numel (want)
%!   assert (got{k}, want{k});
%!   assert (all (got{k}(masks{k} == 1) == 1));
%! endfor

%!test
%! ## The plug-in directory comes from mfilename, which Octave answers for the
%! ## calling M-file, not for the MEX file: a function file gets its own folder,
%! ## the command line (no file) gets "". Run in a child process, as above.
%! d = tempname (); mkdir (d);
%! fid = fopen (fullfile (d, "moltrav_dir_caller.m"), "w");
%! fprintf (fid, "function p = moltrav_dir_caller ()\n  p = moltrav_probe ('get_mex_dir');\nendfunction\n");
%! fclose (fid);
%! f = fullfile (d, "out.mat");
%! probedir = fileparts (file_in_loadpath ("moltrav_probe.mex"));
%! code = sprintf ("p = moltrav_dir_caller (); q = moltrav_probe ('get_mex_dir'); save ('-binary', '%s', 'p', 'q');", f);
%! system (sprintf ("octave-cli --norc --no-window-system --path %s --path %s --eval \"%s\" 2>&1", probedir, d, code));
%! load (f, "p", "q");
%! confirm_recursive_rmdir (false, "local"); rmdir (d, "s");
%! assert (p, [d filesep]);
%! assert (q, "");
