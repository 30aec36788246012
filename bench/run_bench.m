## run_bench ([names])
## Runs every bench/bench_NAME.m (or only the given names) and prints one table
## per file. Benchmarks report; they never fail.
function run_bench (varargin)
  here = fileparts (mfilename ("fullpath"));
  addpath (fullfile (here, "lib"));
  files = dir (fullfile (here, "bench_*.m"));
  names = regexprep ({files.name}, '\.m$', '');
  if (nargin > 0)
    names = intersect (names, strcat ("bench_", varargin));
  endif
  for k = 1:numel (names)
    printf ("\n== %s (%d threads) ==\n", names{k}, nproc ());
    try
      bench_print (feval (names{k}));
    catch err
      printf ("%s failed: %s\n", names{k}, err.message);
    end_try_catch
  endfor
endfunction
