## run_test_file (NAME)
## Runs the test blocks of NAME.m and exits Octave with status 0 only when every
## block passed and there was at least one.
function run_test_file (name)
  [npass, ntotal] = test (name, "quiet", stdout);
  printf ("%s: %d passed, %d failed\n", name, npass, ntotal - npass);
  fflush (stdout);
  exit (double (ntotal == 0 || npass != ntotal));
endfunction
