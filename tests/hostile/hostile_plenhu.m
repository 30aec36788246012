## plenhu on hostile inputs: labels, indices, data and ranges that would make the
## sort read or write outside an array, and random label structs. Every call
## must end with a clear plenhu message or a valid result.

%!shared D, L, E
%! D = single (reshape (1:12, 4, 3));
%! L = struct ("typ", ones (3, 1), "ky", [0; 1; 2]);
%! E = {[], [], [], []};

## DataInd entries of 0 or beyond the labels, in every class and as NaN, Inf, negatives.
%!test
%! for ind = {0, 4, -1, NaN, Inf, -Inf, 2^40, uint32(0), uint32(4), single(0), single(1e10), [1 2 3 4e9]}
%!   assert (call_message (@() plenhu (D, ind{1}, L, E{:})),
%!           "plenhu: DataInd entries must lie between 1 and the number of labels.");
%! endfor
%! ## Modulo 2^32, 2^32 + 1 names label 1 (the literal conversion), which exists.
%! assert (plenhu (D, 2^32 + 1, L, E{:}), D(:, 1));

## Data holding fewer samples than DataInd needs.
%!test
%! for dat = {D(:, 1:2), D(:), single(zeros(4, 0)), complex(D(:, 1))}
%!   assert (call_message (@() plenhu (dat{1}, [1 2 3], L, E{:})),
%!           "plenhu: Data holds fewer profiles than DataInd has entries.");
%! endfor

## Labels fields with fewer elements than typ, typ of more than one column or empty.
%!test
%! bad = {struct("typ", ones(3, 1), "ky", [1; 2]), "plenhu: Labels.ky must have at least as many rows as Labels.typ.";
%!        struct("typ", ones(3, 1), "offset", zeros(3, 0)), "plenhu: Labels.offset must have at least as many rows as Labels.typ.";
%!        struct("typ", ones(3, 1), "rtop", int16([1 2 3])), "plenhu: Labels.rtop must have at least as many rows as Labels.typ.";
%!        struct("typ", ones(3, 1), "card", zeros(0, 7)), "plenhu: Labels.card must have at least as many rows as Labels.typ.";
%!        struct("typ", ones(3, 2)), "plenhu: Labels.typ must be a column vector.";
%!        struct("typ", ones(1, 3)), "plenhu: Labels.typ must be a column vector.";
%!        struct("typ", ones(3, 1, 2)), "plenhu: Labels.typ must be a column vector.";
%!        struct("typ", []), "plenhu: Labels.typ cannot be empty.";
%!        struct("typ", zeros(0, 4)), "plenhu: Labels.typ cannot be empty.";
%!        struct("typ", ones(3, 1), "ky", sparse([1; 2; 3])), "plenhu: Datatype not supported.";
%!        struct("typ", ones(3, 1), "ky", "abc"'), "plenhu: Datatype not supported.";
%!        struct("typ", ones(3, 1), "ky", {{1; 2; 3}}), "plenhu: Datatype not supported.";
%!        struct("typ", ones(3, 1), "ky", struct("a", {1; 2; 3})), "plenhu: Datatype not supported."};
%! for k = 1:rows (bad)
%!   assert (call_message (@() plenhu (D, [1 2 3], bad{k, 1}, E{:})), bad{k, 2});
%! endfor

## Measured ky or kz outside the fitted range, fitted ranges without lines,
## outputs too large to index: refused before anything is allocated for them.
%!test
%! S = struct ("typ", ones (3, 1), "ky", [-70; 0; 63], "kz", [0; 0; 5]);
%! bad = {{[-64 63], [], [], [], [1 128 6]}, "plenhu: Measured ky values lie outside the fitted KyRange.";
%!        {[-64 63], [-3 2], [], [], [1 128 6]}, "plenhu: Measured ky values lie outside the fitted KyRange.";
%!        {[], [0 4], [], [], []}, "plenhu: Measured kz values lie outside the fitted KzRange.";
%!        {[], [0 0], [], [], [1 1 1]}, "plenhu: Measured kz values lie outside the fitted KzRange.";
%!        {[3 -3], [], [], [], []}, "plenhu: The fitted ky range (KyRange, Samples) holds no lines.";
%!        {[-64 63], [], [], [], [1 0 1]}, "plenhu: The fitted ky range (KyRange, Samples) holds no lines.";
%!        {[-64 63], [], [], [], [1 NaN 1]}, "plenhu: The fitted ky range (KyRange, Samples) holds no lines.";
%!        {[], [0 5], [], [], [1 1 -Inf]}, "plenhu: The fitted kz range (KzRange, Samples) holds no lines.";
%!        {[-64 63], [], [], [], [1 -1 1]}, "plenhu: The sorted output would be too large.";
%!        {[-64 63], [], [], [], [1 2^32 1]}, "plenhu: The fitted ky range (KyRange, Samples) holds no lines.";
%!        {[-64 63], [], [], [], [1 2^32-1 1]}, "plenhu: The sorted output would be too large.";
%!        {[-64 63], [], [], [], [1 Inf 1]}, "plenhu: The sorted output would be too large.";
%!        {[-2^31 2^31-1], [], [], [], []}, "plenhu: The sorted output would be too large.";
%!        {[], [-2^30 2^30], [], [], []}, "plenhu: The sorted output would be too large."};
%! for k = 1:rows (bad)
%!   assert (call_message (@() plenhu (single (ones (2, 3)), 1:3, S, bad{k, 1}{1:2}, [], [], bad{k, 1}{5})),
%!           bad{k, 2});
%! endfor
%! ## Label values spanning the whole 32-bit range.
%! T = struct ("typ", ones (2, 1), "ky", int32 ([intmin("int32"); intmax("int32")]));
%! assert (call_message (@() plenhu (single (ones (2, 2)), 1:2, T, E{:})),
%!         "plenhu: The sorted output would be too large.");

## Repeated and non-finite cardiac phases never make the row search miss.
%!test
%! rr = {[100; 100; 100; 100], [0; 100; 100; 100], [100; 0; 0; 100], [0; 0; 0; 0], [100; 100; 0; 100]};
%! rtop = {[20; 20; 60; 60], [0; 20; 20; 60], [-5; 0; 7; 40], [0; 1; -1; 0], [20; 60; 30; 90]};
%! Dat = single ([1 2 3 4; 5 6 7 8]);
%! for a = 1:numel (rr)
%!   for b = 1:numel (rtop)
%!     S = struct ("typ", ones (6, 1), "card", [1; 1; 1; 1; 0; 2], "rtop", [rtop{b}; 0; 0], "rr", [rr{a}; 1; 1]);
%!     for n = 1:4
%!       O = plenhu (Dat(:, 1:n), 1:n, S, E{:}, [], [], 2);
%!       assert (size (O), [2 1]);
%!       assert (all (isfinite (O)));
%!     endfor
%!   endfor
%! endfor

## Random label structs, indices, data and options: a valid result or a clear message.
%!test
%! rand ("seed", 17);  randn ("seed", 17);
%! names = {"typ", "mix", "dyn", "card", "echo", "loca", "chan", "extr1", "extr2", "ky", "kz", ...
%!          "na", "aver", "sign", "rf", "grad", "enc", "rtop", "rr", "size", "spare", "offset", ...
%!          "random_phase", "meas_phase", "pda_index", "pda_fac_r", "pda_fac_i", "dyn_time", ...
%!          "coded_size", "chan_grp", "format", "ky_label", "kz_label", "unknown"};
%! classes = {"double", "single", "uint8", "uint16", "uint32", "int8", "int16", "int32", ...
%!            "uint64", "int64", "logical", "char", "cell", "complex"};
%! specials = [NaN Inf -Inf -1 0 65535 65536 2^31 -2^31 2^40 1e20 -0.5];
%! accepted = 0;
%! for trial = 1:400
%!   nl = randi (6) - (rand () < 0.1);
%!   S = struct ();
%!   for k = find (rand (1, numel (names)) < 0.4)
%!     rows = max (0, nl + (rand () < 0.03) * (randi (3) - 2));
%!     v = randi (5, rows, 1 + (rand () < 0.1)) - 2;
%!     if (rand () < 0.1 && rows > 0)
%!       v(randi (numel (v))) = specials(randi (numel (specials)));
%!     endif
%!     c = classes{randi (9)};
%!     if (rand () < 0.05)
%!       c = classes{randi (numel (classes))};
%!     endif
%!     switch (c)
%!       case "cell"
%!         v = num2cell (v);
%!       case "complex"
%!         v = complex (v, 1);
%!       case "logical"
%!         v = v > 0;
%!       case "char"
%!         v = repmat ("a", size (v));
%!       otherwise
%!         v = cast (v, c);
%!     endswitch
%!     S.(names{k}) = v;
%!   endfor
%!   if (rand () < 0.9)
%!     S.typ = ones (max (nl, 0), 1);
%!   endif
%!   np = randi (5);
%!   ind = randi (max (nl, 1), 1, np) + (rand () < 0.05) - (rand () < 0.05);
%!   ns = randi (4);
%!   dat = single (randn (ns, np - (rand () < 0.05)));
%!   if (rand () < 0.3)
%!     dat = complex (dat, dat);
%!   endif
%!   opts = {[], [], [], [], [], [], [], [], []};
%!   if (rand () < 0.3) opts{1} = sort (randi (9, 1, 2) - 5); endif
%!   if (rand () < 0.3) opts{2} = randi (5, 1, 2) - 3; endif
%!   if (rand () < 0.3) opts{5} = [1, randi(6, 1, 2) - 1]; endif
%!   if (rand () < 0.3) opts{6} = rand (1, 2) < 0.5; endif
%!   if (rand () < 0.5) opts{7} = randi (3) - 1; endif
%!   if (rand () < 0.3) opts{8} = rand () < 0.5; endif
%!   if (rand () < 0.3) opts{9} = rand () < 0.5; endif
%!   [msg, O, X] = call_message (@() plenhu (dat, ind, S, opts{:}));
%!   if (isempty (msg))
%!     accepted++;
%!     assert (class (O), "single");
%!     assert (class (X), "uint32");
%!     assert (size (X, 1), 1);
%!     assert (size (O)(2:end), size (X)(2:end));
%!     assert (size (O, 1), ns);
%!     assert (all (X(:) <= max (nl, 0)));
%!   else
%!     assert (strncmp (msg, "plenhu: ", 8), msg);
%!     assert (isempty (strfind (msg, "Internal error")), msg);
%!   endif
%! endfor
%! assert (accepted > 40);

## Sweep of shape, value and argument mutations of valid calls: overwrite with
## the optional inputs empty, fitted ranges with every input given, complex
## data, and the cardiac mode.
%!test
%! S = struct ("typ", ones (4, 1), "ky", [-3; 2; 0; 1], "kz", [0; 0; 1; -1], "chan", [1; 2; 1; 2]);
%! C = struct ("typ", ones (4, 1), "card", [1; 1; 0; 2], "rtop", int16 ([20; 60; 0; 0]), "rr", [100; 100; 1; 1]);
%! Dat = single (reshape (1:12, 3, 4));
%! calls = {{Dat, 1:4, S, [], [], [], []}, ...
%!          {complex(Dat, -Dat), uint32([4 2 1]), S, [-4 3], [-1 1], 2, 1, [1 8 3], [false true], 1, true, false}, ...
%!          {complex(Dat), single([1 2]), C, [], [], [], [], [], [], 2}};
%! sweep_inputs ("plenhu", calls, 2);

## One sample per profile (Data a row) with far ky labels or a wide KyRange:
## the output is small beside the sort's per-line scratch, and the need of
## both (over a hundred GB for 2^31 - 1 lines in the cardiac mode) is judged
## before any of it is taken. A child octave runs the calls with its address
## space capped at half as much again as the ky list of the last call, whose
## need is twice the memory available: were the judgement lost, that list
## would be filled before an allocation fails, and the peak resident set
## shows it.
%!test
%! code = {"E = {[], [], [], []};", ...
%!         "plenhu (single (1), 1, struct ('typ', 1), E{:});", ...
%!         "status = @(key) 1024 * str2double (regexp (fileread ('/proc/self/status'), [key ':\\s*(\\d+)'], 'tokens'){1}{1});", ...
%!         "avail = 1024 * str2double (regexp (fileread ('/proc/meminfo'), 'MemAvailable:\\s*(\\d+)', 'tokens'){1}{1});", ...
%!         "lines = ceil (avail / 32);", ...
%!         "piece = 4 * lines * (lines <= intmax ('int32'));", ...
%!         "system (sprintf ('prlimit --pid %d --as=%.0f', getpid (), status ('VmSize') + 1.5 * max (piece, 2^30)));", ...
%!         "base = status ('VmHWM');", ...
%!         "far = struct ('typ', [1; 1], 'ky', [0; 2^31 - 2]);", ...
%!         "calls = {@() plenhu (single ([1 2]), 1:2, far, E{:}, [], [], 2), ...", ...
%!         "         @() nthargout (1:2, @plenhu, complex (single ([1 2])), 1:2, far, E{:}, [], [], 2), ...", ...
%!         "         @() plenhu (single ([1 2]), 1:2, struct ('typ', [1; 1]), [-2^30, 2^30 - 2], E{2:end})};", ...
%!         "if (piece > 0)", ...
%!         "  calls{end + 1} = @() plenhu (single ([1 2]), 1:2, struct ('typ', [1; 1], 'ky', [0; lines - 1]), E{:}, [], [], 2);", ...
%!         "endif", ...
%!         "for k = 1:numel (calls)", ...
%!         "  try, calls{k} (); disp ('no error'); catch e, disp (e.message); end", ...
%!         "endfor", ...
%!         "printf ('%.0f %.0f\\n', status ('VmHWM') - base, piece);"};
%! script = [tempname() ".m"];
%! fid = fopen (script, "w");
%! fputs (fid, strjoin (code, "\n"));
%! fclose (fid);
%! unwind_protect
%!   [~, out] = system (sprintf ("octave-cli --norc --no-history --no-window-system --path %s %s 2>/dev/null",
%!                               fileparts (which ("plenhu")), script));
%! unwind_protect_cleanup
%!   delete (script);
%! end_unwind_protect
%! out = strsplit (strtrim (out), "\n");
%! assert (numel (out) >= 4, strjoin (out, "\n"));
%! for k = 1:numel (out) - 1
%!   assert (out{k}, "plenhu: Out of memory.");
%! endfor
%! grown = sscanf (out{end}, "%f");
%! assert (grown(1) < max (grown(2) / 2, 2^27), out{end});
