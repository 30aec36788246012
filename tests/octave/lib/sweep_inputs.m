## sweep_inputs (NAME, CALLS, NOUT)
## Calls the plug-in NAME on mutations of every valid call in CALLS (a cell of
## argument cells), asking for NOUT outputs (a scalar, or one count per call).
## Each argument, and each field of a struct argument, is in turn
##   - made empty by a 0 in one of dimensions 1 to 14 (class kept),
##   - doubled along one of dimensions 1 to 14,
##   - given NaN, Inf, -Inf, -0, 1e30 or -1 as its first element,
##   - transposed, and
##   - replaced by each other argument of the call.
## Every call must return or fail with a message of NAME's own ("NAME: ...");
## the mutations that do neither are reported together in one error.
function sweep_inputs (name, calls, nout)
  if (nargin < 3)
    nout = 1;
  endif
  if (isscalar (nout))
    nout = repmat (nout, 1, numel (calls));
  endif
  prefix = [name ": "];
  faults = {};
  state = warning ("off", "all");
  unwind_protect
    for c = 1:numel (calls)
      args = calls{c};
      for k = 1:numel (args)
        for m = argument_mutations (args, k)
          [label, value] = m{1}{:};
          mutated = args;
          mutated{k} = value;
          msg = call_message (@() feval (name, mutated{:}), nout(c));
          if (! isempty (msg) && ! (strncmp (msg, prefix, numel (prefix)) && numel (msg) > numel (prefix)))
            faults{end+1} = sprintf ("call %d, argument %d, %s: %s", c, k, label, msg);
          endif
        endfor
      endfor
    endfor
  unwind_protect_cleanup
    warning (state);
  end_unwind_protect
  if (! isempty (faults))
    error ("%s: %d mutated calls ended in no message of its own:\n%s", name, numel (faults),
           strjoin (faults, "\n"));
  endif
endfunction

## {label, value} pairs for argument k of args.
function list = argument_mutations (args, k)
  a = args{k};
  list = value_mutations (a);
  if (isstruct (a) && isscalar (a))
    for f = fieldnames (a)'
      for m = value_mutations (a.(f{1}))
        s = a;
        s.(f{1}) = m{1}{2};
        list{end+1} = {sprintf("field %s, %s", f{1}, m{1}{1}), s};
      endfor
    endfor
  endif
  for j = [1:k-1, k+1:numel(args)]
    list{end+1} = {sprintf("replaced by argument %d", j), args{j}};
  endfor
endfunction

## {label, value} pairs of the shape and first-element mutations of a.
function list = value_mutations (a)
  list = {};
  for d = 1:14
    sz = size (a);
    sz(end+1:14) = 1;
    sz(d) = 0;
    try
      list{end+1} = {sprintf("0 in dimension %d", d), reshape(a([]), sz)};
    end_try_catch
    try
      list{end+1} = {sprintf("2 in dimension %d", d), cat(d, a, a)};
    end_try_catch
  endfor
  if (! isempty (a) && (isnumeric (a) || islogical (a) || ischar (a)))
    for v = {NaN, Inf, -Inf, -0, 1e30, -1}
      b = a;
      try
        b(1) = v{1};
        list{end+1} = {sprintf("first element %g", v{1}), b};
      end_try_catch
    endfor
  endif
  try
    list{end+1} = {"transposed", permute(a, [2 1 3:ndims(a)])};
  end_try_catch
endfunction
