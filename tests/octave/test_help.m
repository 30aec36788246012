## The help page beside every plug-in: `help NAME` finds it, its first line
## names the plug-in and says in one sentence what it does, and its example
## runs as printed and shows what the page says it shows.

%!test
%! names = {"tesmor", "plenhu", "gridder", "ostrel", "brenvik", ...
%!          "homodyne", "kavrin", "moltrav", "serdane", "coilcombine"};
%! for k = 1:numel (names)
%!   name = names{k};
%!   [folder, ~, ext] = fileparts (which (name));
%!   assert (ext, ".mex", name);
%!   assert (exist (fullfile (folder, [name ".m"]), "file") == 2, name);
%!   first = strtrim (strsplit (get_help_text (name), "\n"){1});
%!   assert (regexp (first, ['^' upper(name) '  [A-Z].*\.$'], "once") == 1, name);
%!   run_help_example (name);
%! endfor
