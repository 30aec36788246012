## The end-to-end demo on a small matrix (N = 64): every stage runs, and what
## it reconstructs stays close to the known phantom. The demo is deterministic
## (fixed seeds), so each limit sits a little above the error measured here;
## each is far below what a broken stage gives (a misplaced line, a shifted
## grid or a wrong scale pushes the error towards 1).

%!shared res
%! pkg load image;
%! addpath (fullfile (fileparts (file_in_loadpath ("test_demo.m")), "..", "..", "examples"));
%! warning ("off", "Octave:shadowed-function");
%! res = demo (struct ("N", 64, "quiet", true, "outdir", tempname ()));

## Labels read back by tesmor carry the ky values that were written.
%!test
%! assert (res.err.tesmor, 0);

## Relative errors against the phantom, by stage. Where the measured error
## comes from:
## gridder (0.256 measured): the phantom's sharp edges put k-space energy in
##   the corners outside the radial disk; shifting the samples by half a grid
##   step instead gives 0.98.
## coilcombine (0.242): the same radial images, combined.
%!test
%! limits = {"gridder", 0.30; "coilcombine", 0.28};
%! for k = 1:rows (limits)
%!   [name, limit] = limits{k, :};
%!   if (isfield (res.err, name))
%!     assert (res.err.(name) < limit, "%s: error %.4f, limit %.2f", name, res.err.(name), limit);
%!   endif
%! endfor

%!test
%! for f = {"truth.png", "gridded.png", "combined.png"}
%!   assert (exist (fullfile (res.outdir, f{1}), "file"), 2);
%! endfor
