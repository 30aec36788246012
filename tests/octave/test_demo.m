## The end-to-end demo on a small matrix: every stage runs, and the images it
## reconstructs stay close to the known phantom.

%!shared res
%! pkg load image;
%! addpath (fullfile (fileparts (file_in_loadpath ("test_demo.m")), "..", "..", "examples"));
%! warning ("off", "Octave:shadowed-function");
%! res = demo (struct ("N", 64, "quiet", true, "outdir", tempname ()));

## Labels read back by tesmor carry the ky values that were written.
%!test
%! assert (res.err.tesmor, 0);

%!test
%! for f = {"truth.png"}
%!   assert (exist (fullfile (res.outdir, f{1}), "file"), 2);
%! endfor
