## moltrav under hostile inputs: wrong classes, empty and not-a-number switches,
## malformed parameter structs, unsafe array pairings, extreme parameters,
## non-finite data, random shapes and working memory that cannot be had. Each
## call gives a fixed error or a valid result, never a crash.

%!shared C, B, defaults, mkpars
%! rand ("seed", 1);
%! C = single (rand (12, 10, 2) + 1i * rand (12, 10, 2));
%! B = single (0.5 + rand (12, 10, 2));
%! defaults = {1, 1, 4, 2, 1, 1, 4, 2, 5, 1, 1, 2};
%! mkpars = @(v) cell2struct (v(:), arrayfun (@(k) sprintf ("f%02d", k), 1:numel (v), "UniformOutput", false), 1);

%!error <The smooth switch must not be empty\.> moltrav (C, B, [])
%!error <The smooth switch must not be empty\.> moltrav (C, B, zeros (0, 3))
%!error <The extrapolate switch must not be empty\.> moltrav (C, B, 1, [])
%!error <The parameters must be a struct\.> moltrav (C, B, 1, 1, [])
%!error <The parameters must be a struct\.> moltrav (C, B, 1, 1, 5)
%!error <The parameters must be a struct\.> moltrav (C, B, 1, 1, {1, 2})
%!error <The parameters must be a struct\.> moltrav (C, B, 1, 1, "pars")
%!error <There must be a bodycoil image for every coil image position outside dimension 4\.> moltrav (zeros (4, 4, 1, 3, 2, "single"), zeros (4, 4, "single"))
%!error <There must be a bodycoil image for every coil image position outside dimension 4\.> moltrav (zeros (4, 4, 1, 3, "single"), zeros (4, 4, 1, 0, "single"))
%!error <There must be a bodycoil image for every coil image position outside dimension 4\.> moltrav (zeros (4, 4, 1, 4, 2, "single"), zeros (4, 4, 1, 3, "single"))
%!error <The matrix size of coil and bodycoil images must be the same\.> moltrav (zeros (4, 4, "single"), zeros (4, 4, 2, "single"))
%!error <The matrix size of coil and bodycoil images must be the same\.> moltrav (zeros (4, 4, "single"), zeros (4, 4, 1, 2, 2, "single"))
%!error <CoilImages is too large\.> moltrav (zeros (0, 5e9, "single"), zeros (0, 5e9, "single"))

%!test
%! ## Not-a-number, infinite and huge switch values; a complex switch counts by its real part.
%! for v = {NaN, Inf, -Inf, 1e300, -1e300, 2, -1}
%!   for pos = 3:4
%!     args = {C, B, 1, 1};
%!     args{pos} = v{1};
%!     assert (call_message (@() moltrav (args{:})), {"moltrav: The smooth switch can only have the values 0/1", ...
%!                                                   "moltrav: The extrapolate switch can only have the values 0/1"}{pos - 2});
%!   endfor
%! endfor
%! assert (moltrav (C, B, complex (1, 5), 0), moltrav (C, B, 1, 0));

%!test
%! ## Wrong classes for every input: a fixed message each.
%! bad = {int16(1), "ab", {1}, struct("a", 1), true, uint32(3), double(1)};
%! for k = 1:numel (bad)
%!   for pos = 1:4
%!     args = {C, B, 1, 1};
%!     args{pos} = bad{k};
%!     if (pos > 2 && isa (bad{k}, "double")) continue; endif
%!     msg = call_message (@() moltrav (args{:}));
%!     assert (any (strcmp (msg, {"moltrav: The coil images must be of type single.", ...
%!       "moltrav: The bodycoil images must be of type single.", ...
%!       "moltrav: The smooth switch must be of type double", ...
%!       "moltrav: The extrapolate switch must be of type double"})),
%!       sprintf ("class %s at %d: %s", class (bad{k}), pos, msg));
%!   endfor
%! endfor

%!test
%! ## Short or empty structs take the defaults for the positions they lack;
%! ## a struct array is read from its first element.
%! want = moltrav (C, B, 1, 1, mkpars ([{1, 1, 2}, defaults(4:end)]));
%! assert (moltrav (C, B, 1, 1, struct ("a", 0, "b", 0, "c", 2)), want);
%! assert (moltrav (C, B, 1, 1, struct ()), moltrav (C, B));
%! assert (moltrav (C, B, 1, 1, struct ("a", {})), moltrav (C, B));
%! assert (moltrav (C, B, 1, 1, struct ("a", {0, 0}, "b", 0, "c", {2, 7})), want);
%! extra = mkpars ([defaults, {3, "x"}]);
%! assert (moltrav (C, B, 1, 1, extra), moltrav (C, B));

%!test
%! ## Field values that are no 32-bit integer: a fixed message.
%! for v = {NaN, Inf, -Inf, 2^31, -2^31 - 1, 1e20, "x", {}, {1}, [], struct(), single([])}
%!   for pos = [1 3 9 12]
%!     p = defaults; p{pos} = v{1};
%!     assert (call_message (@() moltrav (C, B, 1, 1, mkpars (p))),
%!             "moltrav: The parameter fields must be numbers within the 32-bit integer range.");
%!   endfor
%! endfor
%! p = defaults; p{3} = 2147483647.9; p{9} = -2147483648.5; p{10} = true; p{11} = int8 (-3);
%! assert (size (moltrav (C, B, 1, 1, mkpars (p))), size (C));

%!test
%! ## Extreme parameters give results of the right shape.
%! rand ("seed", 7);
%! randn ("seed", 7);
%! big = 2147483647; small = -2147483648;
%! sets = {{3, big}, {3, small}, {4, 0}, {4, -3}, {5, 9}, {7, big}, {7, -1}, {8, 0}, {9, big}, ...
%!         {10, small}, {10, big}, {11, big}, {11, small}, {11, 0}, {5, 3, 7, 0}, {5, 2, 8, 0}};
%! for k = 1:numel (sets)
%!   p = defaults;
%!   for j = 1:2:numel (sets{k})
%!     p{sets{k}{j}} = sets{k}{j+1};
%!   endfor
%!   S = moltrav (C, B, 1, 1, mkpars (p));
%!   assert (size (S), size (C));
%!   assert (class (S), "single");
%! endfor
%! ## A window wider than the image gathers what one as wide does.
%! p = defaults; p{3} = big; p{7} = big; q = defaults; q{3} = 12; q{7} = 12;
%! assert (moltrav (C, B, 1, 1, mkpars (p)), moltrav (C, B, 1, 1, mkpars (q)));
%! ## Random parameter sets over small random images.
%! for k = 1:40
%!   p = num2cell (round ((rand (1, 12) - 0.3) .* [3 3 8 5 5 3 8 5 9 5 4 3]));
%!   sz = [1 + floor(9 * rand(1, 2)), 1 + floor(3 * rand())];
%!   Ck = single (randn (sz) + 1i * randn (sz)); Bk = single (rand (sz));
%!   S = moltrav (Ck, Bk, round (rand ()), round (rand ()), mkpars (p));
%!   assert (size (S), size (Ck));
%! endfor

%!test
%! ## Non-finite and zero data flow through; an all-zero body coil masks everything.
%! Cn = C; Cn(1, 1, 1) = NaN; Cn(2, 2, 1) = Inf; Cn(3, 3, 2) = -Inf + 1i * NaN;
%! Bn = B; Bn(4, 4, 1) = NaN; Bn(5, 5, 2) = Inf; Bn(6, :, 1) = 0;
%! for sw = [0 0; 0 1; 1 0; 1 1]'
%!   for mode = 1:4
%!     p = defaults; p{10} = mode;
%!     S = moltrav (Cn, Bn, sw(1), sw(2), mkpars (p));
%!     assert (size (S), size (C));
%!   endfor
%! endfor
%! assert (all (moltrav (C, zeros (size (B), "single"))(:) == 0));
%! assert (all (moltrav (C, complex (zeros (size (B), "single")))(:) == 0));
%! assert (all (moltrav (zeros (size (C), "single"), B)(:) == 0));

%!test
%! ## Random shapes and pairings: a fixed message or a result of the coil shape.
%! rand ("seed", 11);
%! allowed = {"moltrav: The coil and the bodycoil images must have the same number of dimensions.", ...
%!            "moltrav: The matrix size of coil and bodycoil images must be the same.", ...
%!            "moltrav: There must be a bodycoil image for every coil image position outside dimension 4."};
%! for k = 1:150
%!   nd = 2 + floor (4 * rand ());
%!   cs = 1 + floor (4 * rand (1, nd)); cs(rand (1, nd) < 0.1) = 0;
%!   bs = cs;
%!   if (nd >= 4) bs(4) = 1 + floor (3 * rand ()); endif
%!   r = rand ();
%!   if (r < 0.2) bs = bs(1:max (2, nd - 1));
%!   elseif (r < 0.35) bs = [bs, 1 + floor(3 * rand())];
%!   elseif (r < 0.5) bs(1 + floor (nd * rand ())) += 1;
%!   endif
%!   Ck = single (rand ([cs, 1]) + 1i * rand ([cs, 1]));
%!   Bk = single (rand ([bs 1]));
%!   msg = call_message (@() assert (size (moltrav (Ck, Bk, round (rand ()), round (rand ()))), size (Ck)));
%!   assert (isempty (msg) || any (strcmp (msg, allowed)), msg);
%! endfor

%!test
%! ## Working memory that cannot be had: a fixed message, in a child process
%! ## with a 2.5 GB address-space limit (not under the address sanitizer, which
%! ## reserves far more address space than that).
%! if (isempty (strfind (getenv ("LD_PRELOAD"), "asan")))
%!   mexdir = fileparts (which ("moltrav"));
%!   code = ["C = ones (8192, 8192, 'single');", ...
%!           "try, moltrav (C, C); disp ('no error'); catch e, disp (e.message); end"];
%!   [status, out] = system (sprintf ("ulimit -v 2500000; OMP_NUM_THREADS=1 octave-cli --norc --no-window-system --path %s --eval \"%s\" 2>/dev/null", mexdir, code));
%!   assert (strtrim (out), "moltrav: Out of memory.");
%! endif

%!test
%! ## Every input of a few valid calls made empty or doubled in each dimension,
%! ## given a non-finite or extreme first element, transposed or swapped with
%! ## another input, and each parameter field mutated alike: two inputs, real
%! ## coils against a complex body coil with both switches, and coils and
%! ## further images over a shared body coil with a parameter struct (mask
%! ## modes 1 and 2).
%! rand ("seed", 22);
%! c = @(varargin) single (rand (varargin{:}) + 1i * rand (varargin{:}));
%! p = @(mode) cell2struct ({1; 1; 2; 2; 1; 1; 2; 2; 3; mode; 1; 2}, ...
%!                          arrayfun (@(k) sprintf ("f%02d", k), 1:12, "UniformOutput", false), 1);
%! calls = {{c(6, 5, 2), single(0.5 + rand(6, 5, 2))}, ...
%!          {single(rand(6, 5, 1, 3)), c(6, 5), 0, 1}, ...
%!          {c(5, 4, 2, 2, 2), single(0.5 + rand(5, 4, 2, 1, 2)), 1, 1, p(1)}, ...
%!          {c(5, 4, 1, 2), c(5, 4), 1, 0, p(2)}};
%! sweep_inputs ("moltrav", calls, 1);
