## The end-to-end demo on a small matrix (N = 64): every stage runs, and what
## it reconstructs stays close to the known phantom. The demo is deterministic
## (fixed seeds), so each limit sits a little above the error measured here;
## each is far below what a broken stage gives.

%!shared res
%! addpath (fullfile (fileparts (file_in_loadpath ("test_demo.m")), "..", "..", "examples"));
%! res = mr_demo (struct ("N", 64, "quiet", true, "outdir", tempname ()));

## Every plug-in is built, so no stage is skipped.
%!test
%! skipped = strncmp ({res.stages.note}, "skipped", 7);
%! assert (! any (skipped), "skipped: %s", strjoin ({res.stages(skipped).name}, ", "));

## Labels read back by tesmor carry the ky values that were written.
%!test
%! assert (res.err.tesmor, 0);

## Relative errors by stage, against the synthesized k-space (plenhu), the true
## sensitivities inside the object (moltrav) or the phantom. Measured here, and
## what a fault gives instead:
## plenhu_ref 0.0041, plenhu_scan 0.033: the added noise alone; a line placed
##   one ky off gives an error near 1.
## moltrav 0.056: smoothing and extrapolation of the low-resolution ratio.
## kavrin 0.328: the partial-Fourier lines left as zeros (24 of 64); folded
##   images shifted by one row give 0.66, maps shifted a quarter field 0.88.
## homodyne 0.092: a symmetric centre placed one line off gives 1.0.
## gridder 0.256: the phantom's sharp edges put k-space energy in the corners
##   outside the radial disk; samples shifted half a grid step give 0.98.
## coilcombine 0.242: the same radial images, combined.
%!test
%! limits = {"plenhu_ref", 0.01; "plenhu_scan", 0.05; "moltrav", 0.08;
%!           "kavrin", 0.36; "homodyne", 0.12; "gridder", 0.30; "coilcombine", 0.28};
%! for k = 1:rows (limits)
%!   [name, limit] = limits{k, :};
%!   assert (res.err.(name) < limit, "%s: error %.4f, limit %.2f", name, res.err.(name), limit);
%! endfor

%!test
%! for f = {"truth", "folded", "sensitivities", "unfolded", "homodyne", "gridded", "combined"}
%!   assert (exist (fullfile (res.outdir, [f{1} ".png"]), "file"), 2);
%! endfor

## The phantom at points worked out by hand from its ellipse table, on a grid
## of step 0.01 (x across the columns, y falling down the rows): the centre,
## the skull, the top ellipse above the centre (not below), the larger left
## ventricle leaning out at its top, the small ellipse at the bottom. The head
## mask covers every non-zero pixel and fills the ventricles.
%!test
%! [P, head] = shepp_logan (201);
%! at = @(x, y) sub2ind ([201 201], round (1 + 100 * (1 - y)), round (1 + 100 * (1 + x)));
%! points = {0, 0, 0.2; 0, 0.9, 1; 0.9, 0.9, 0; 0, 0.35, 0.3; 0, -0.35, 0.2;
%!           -0.22, 0.3, 0; 0.22, 0.3, 0.2; -0.30, 0.3, 0; 0, -0.606, 0.3};
%! for k = 1:rows (points)
%!   [x, y, want] = points{k, :};
%!   assert (P(at (x, y)), want, 1e-12);
%! endfor
%! assert (all (P(! head) == 0));
%! assert (head([at(-0.22, 0.3), at(0, 0), at(0, 0.9)]));
