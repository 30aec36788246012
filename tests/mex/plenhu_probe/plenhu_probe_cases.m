## Cases for the label converters through plenhu_probe (run by test_plenhu in
## a separate Octave process): classes, truncation, low-order bits, the
## unsigned 64-bit range, and DataInd's 1-based to 0-based conversion.

%!test
%! C = plenhu_probe ("labels", struct ("typ", uint8 ([1; 2; 3])));
%! names = fieldnames (C);
%! assert (numel (names), 34);
%! assert (C.count, 3);
%! for k = 1:33
%!   assert (size (C.(names{k})), [3 1]);
%!   assert (all (C.(names{k}) == 0) || k == 1);
%! endfor
%! assert (class (C.ky), "int32");
%! assert (class (C.offset), "uint64");
%! assert (class (C.pda_fac_r), "single");
%! assert (class (C.rtop), "int16");
%! S = struct ("typ", ones (2, 1), "ky", int8 ([-3; 4]), "kz", uint16 ([65535; 1]), ...
%!   "mix", [2.9; -0.5], "dyn", single ([1.5; 7]), "offset", [2^63; 2^64], ...
%!   "rtop", int16 ([-1; 5]), "rr", int16 ([-1; 5]), "spare", [5; 5], "aver", [1 9; 2 9; 3 9], ...
%!   "pda_fac_r", [0.1; 1e40], "dyn_time", uint64 ([2^40 + 7; 1]));
%! S(2).typ = ones (5, 1);
%! C = plenhu_probe ("labels", S);
%! assert (C.count, 2);
%! assert (C.ky, int32 ([-3; 4]));
%! assert (C.kz, int32 ([65535; 1]));
%! assert (C.mix, uint16 ([2; 0]));
%! assert (C.dyn, uint16 ([1; 7]));
%! assert (C.offset, [uint64(9223372036854775808); intmax("uint64")]);
%! assert (C.rtop, int16 ([-1; 5]));
%! assert (C.rr, uint16 ([65535; 5]));
%! assert (C.spare, uint32 ([0; 0]));
%! assert (C.aver, uint16 ([1; 2]));
%! assert (C.pda_fac_r, single ([0.1; Inf]));
%! assert (C.dyn_time, uint32 ([7; 1]));

## MEX_cast_input: every source class to every integer and single target
## against Octave's conversions (floating values: fix, then Octave's saturating
## cast; integers: their low-order bits; single: nearest).
%!test
%! srcs = {"double", "single", "uint8", "uint16", "uint32", "int8", "int16", "int32", "uint64"};
%! tgts = {"uint8", "uint16", "uint32", "int32", "int16", "uint64", "", "single"};
%! bits = [8 16 32 32 16 64 0 0];
%! for s = srcs
%!   if (any (strcmp (s{1}, {"double", "single"})))
%!     x = cast ([-2.7; 2.9; 300.5; -70000; 4e9; NaN; Inf; 1e20], s{1});
%!   else
%!     x = [intmin(s{1}); intmax(s{1}); cast([1; 200; 70000; 2^31 + 5; -3], s{1})];
%!   endif
%!   for t = find (! cellfun (@isempty, tgts))
%!     got = plenhu_probe ("cast", x, t - 1);
%!     if (strcmp (tgts{t}, "single"))
%!       want = single (x);
%!     elseif (isfloat (x))
%!       want = cast (fix (x), tgts{t});
%!     else
%!       if (intmin (s{1}) < 0)
%!         u = typecast (int64 (x), "uint64");
%!       else
%!         u = uint64 (x);
%!       endif
%!       if (bits(t) < 64)
%!         u = bitand (u, uint64 (2^bits(t) - 1));
%!       endif
%!       if (tgts{t}(1) == "u")
%!         want = cast (u, tgts{t});
%!       else
%!         want = typecast (cast (u, ["u" tgts{t}]), tgts{t});
%!       endif
%!     endif
%!     assert (got, want, sprintf ("%s to %s", s{1}, tgts{t}));
%!   endfor
%! endfor
%! ## Only rows are converted; complex pairs only from double.
%! assert (plenhu_probe ("cast", [7.5 8 9], 7), single (7.5));
%! assert (plenhu_probe ("cast", [1.5 + 2i; 3], 6), single ([1.5 + 2i; 3]));
%! assert (plenhu_probe ("cast", [4.25 + 1i; -1i], 7), single ([4.25; 0]));

%!error <Datatype not supported\.> plenhu_probe ("cast", single (1), 6)
%!error <Datatype not supported\.> plenhu_probe ("cast", int16 (1), 6)
%!error <Datatype not supported\.> plenhu_probe ("cast", 1, 8)
%!error <Datatype not supported\.> plenhu_probe ("cast", "a", 0)

## DataInd: 1-based to 0-based modulo 2^32, one entry per column.
%!test
%! assert (plenhu_probe ("dataind", uint32 ([1 2 3])), uint32 ([0 1 2]));
%! assert (plenhu_probe ("dataind", 2.7), uint32 (1));
%! assert (plenhu_probe ("dataind", uint32 (0)), uint32 (4294967295));
%! assert (plenhu_probe ("dataind", [1; 2; 3]), uint32 (0));
%! assert (plenhu_probe ("dataind", single ([3 + 4i, 5])), uint32 ([2 4]));
%! assert (plenhu_probe ("dataind", [2^32 + 2, -1]), uint32 ([1 4294967294]));
