## tesmor on malformed files and odd inputs: a clear error or a valid struct.

## Random bytes of many lengths, both layouts: every column has one row per
## counted label, and no label row past the first sampled end marker's scan.
%!test
%! rand ("seed", 7);
%! for n = [1 63 64 65 127 128 640 1279 64*20 64*21+5 64*1000+17]
%!   bytes = uint8 (floor (rand (n, 1) * 256));
%!   f = write_bytes (bytes);
%!   for rel = {0, 11}
%!     lab = tesmor (f, rel{1});
%!     m = numel (lab.data_size);
%!     assert (m <= floor (n / 64));
%!     for name = fieldnames (lab)'
%!       assert (size (lab.(name{1})), [m 1]);
%!     endfor
%!   endfor
%!   delete (f);
%! endfor

## End marker in the first and in the last sample of a large file.
%!test
%! n = 4000;
%! R = label_records ("standard", struct ("label_type", ones (1, n), "data_size", 1));
%! R(15, 1) = 0;
%! f = write_bytes (R);
%! assert (numel (tesmor (f).seq_nr), 0);
%! R(15, 1) = 1;
%! R(15, 19 * 200 + 1) = 0;
%! f2 = write_bytes (R);
%! lab = tesmor (f2);
%! assert (numel (lab.seq_nr), 19 * 200);
%! assert (lab.data_offset(end), 512 + 19 * 200 - 1);
%! R(15, 19 * 200 + 1) = 1;
%! R(15, n) = 0;
%! f3 = write_bytes (R);
%! assert (numel (tesmor (f3).seq_nr), n - 1);
%! delete (f); delete (f2); delete (f3);

## Truncated file: the partial last record is ignored.
%!test
%! R = label_records ("r11", struct ("label_type", ones (1, 10)));
%! f = write_bytes (R(1:end - 1));
%! assert (numel (tesmor (f, 11).seq_nr), 9);
%! delete (f);

## Odd file names: an empty name, a name with odd bytes, and names that are not
## a row of characters, refused before any file is opened.
%!error <File not found\.> tesmor ("")
%!error <File not found\.> tesmor (char (zeros (1, 0, 3)))
%!error <The file name must be a row of characters\.> tesmor (["ab"; "cd"])
%!error <The file name must be a row of characters\.> tesmor (["abc"; "def"; "ghi"])
%!error <The file name must be a row of characters\.> tesmor ("/dev/null"')
%!error <The file name must be a row of characters\.> tesmor (cat (3, "/dev/null", "/dev/null"), 11)
%!error <File not found\.> tesmor (char ([47 1 2 255 65]))
%!error <The file name must not hold a NUL character\.> tesmor (char ([47 1 2 255 0 65]))
%!error <The second input must be a number> tesmor ("x", true)
%!error <The second input must be a number> tesmor ("x", {11})
%!test
%! assert (numel (fieldnames (tesmor ("/dev/null"))), 41);
%!test
%! ## A NUL would cut the name short and open the file before it.
%! f = write_bytes (label_records ("standard", struct ("label_type", [1 1])));
%! assert (numel (tesmor (f).seq_nr), 2);
%! assert (exist ([f ".old"], "file"), 0);
%! fail ("tesmor ([f char(0) '.old'])", "must not hold a NUL character");
%! fail ("tesmor ([f char(0)], 11)", "must not hold a NUL character");
%! delete (f);
%!test
%! f = write_bytes (label_records ("standard", struct ("label_type", [1 1])));
%! assert (numel (fieldnames (tesmor (f, complex (11, 1)))), 34);
%! assert (numel (fieldnames (tesmor (f, [11 0]))), 34);
%! delete (f);

## Sweep of shape, value and argument mutations of valid calls on real label files.
%!test
%! fs = write_bytes (label_records ("standard", struct ("label_type", [1 1 1], "seq_nr", [1 2 3])));
%! f11 = write_bytes (label_records ("r11", struct ("label_type", [1 1], "data_size", [64 32])));
%! unwind_protect
%!   sweep_inputs ("tesmor", {{fs}, {fs, 0}, {f11, 11}}, 1);
%! unwind_protect_cleanup
%!   delete (fs);
%!   delete (f11);
%! end_unwind_protect
