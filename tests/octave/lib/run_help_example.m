## run_help_example (NAME)
## Runs the Example section of NAME's help page (the text `help NAME` shows,
## from the line "Example" to the end) one line at a time, in a workspace of
## its own. A line ending in "% -> TEXT" must print TEXT; the two are compared
## with every run of white space made one space.
function run_help_example (name)
  text = get_help_text (name);
  lines = strsplit (text, "\n");
  start = find (strcmp (strtrim (lines), "Example"), 1);
  assert (! isempty (start), "%s: the help page has no Example section", name);
  code = {};
  want = {};
  for k = start+1:numel (lines)
    line = strtrim (lines{k});
    if (isempty (line))
      continue;
    endif
    arrow = strfind (line, "% ->");
    if (isempty (arrow))
      code{end+1} = line;
      want{end+1} = [];
    else
      code{end+1} = strtrim (line(1:arrow(end)-1));
      want{end+1} = squeeze_space (line(arrow(end)+4:end));
    endif
  endfor
  assert (any (! cellfun (@isempty, want)), "%s: the example shows no result", name);
  got = run_lines (code);
  for k = find (! cellfun (@isempty, want))
    if (! strcmp (squeeze_space (got{k}), want{k}))
      error ("%s: example line '%s' prints '%s', the page says '%s'", name, code{k},
             squeeze_space (got{k}), want{k});
    endif
  endfor
endfunction

## What each line prints, run in this function's own workspace, whose names
## an example will not use.
function __out__ = run_lines (__code__)
  __out__ = cell (size (__code__));
  for __k__ = 1:numel (__code__)
    __out__{__k__} = evalc (__code__{__k__});
  endfor
endfunction

function s = squeeze_space (s)
  s = strtrim (regexprep (s, '\s+', ' '));
endfunction
