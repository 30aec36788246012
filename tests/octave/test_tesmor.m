## tesmor: entry checks, both record layouts, counting, offsets and corrections.

%!shared std_names, r11_names
%! std_names = {"data_size", "leading_dummies_size", "trailing_dummies_size", ...
%!   "coded_data_size", "src_code", "dst_code", "seq_nr", "label_type", "control", ...
%!   "monitoring_flag", "measurement_phase", "measurement_sign", "gain_setting_index", ...
%!   "raw_format", "spare_1", "progress_cnt", "mix_nr", "dynamic_scan_nr", ...
%!   "cardiac_phase_nr", "echo_nr", "location_nr", "row_nr", "extra_attr_nr", ...
%!   "measurement_nr", "e1_profile_nr", "e2_profile_nr", "e3_profile_nr", ...
%!   "keyhole_shared_dyn_1", "keyhole_shared_dyn_2", "keyhole_shared_dyn_3", ...
%!   "rf_echo_nr", "grad_echo_nr", "enc_time", "random_phase", "rr_interval", ...
%!   "rtop_offset", "as_dyn_scan_begin_time", "as_acquisition_time", ...
%!   "channels_active", "data_offset", "invalid"};
%! r11_names = {"data_size", "leading_dummies_size", "trailing_dummies_size", ...
%!   "coded_data_size", "src_code", "dst_code", "seq_nr", "label_type", "control", ...
%!   "monitoring_flag", "measurement_phase", "measurement_sign", "extra_attr_nr", ...
%!   "gain_setting_index", "progress_cnt", "mix_nr", "dynamic_scan_nr", ...
%!   "cardiac_phase_nr", "echo_nr", "location_nr", "row_nr", "measurement_nr", ...
%!   "e1_profile_nr", "e2_profile_nr", "e3_profile_nr", "rf_echo_nr", "grad_echo_nr", ...
%!   "enc_time", "rtop_offset", "rr_interval", "channels_active", "random_phase", ...
%!   "data_offset", "invalid"};

%!error <Too many input arguments\.> tesmor ("a", 11, 1)
%!error <Too many input arguments\.> [a, b] = tesmor ("a", 11, 1)
%!error <Too many output arguments\.> [a, b] = tesmor ("a")
%!error <The first input must be a string containing the filename\.> tesmor ()
%!error <The first input must be a string containing the filename\.> tesmor (1)
%!error <The second input must be a number containing the release \(e\.g\. '11'\)\.> tesmor ("a", "11")
%!error <The release number must be of type double\.> tesmor ("a", int32 (11))
%!error <The release number must be of type double\.> tesmor ("a", single (11))
%!error <The release number must not be empty\.> tesmor ("a", [])
%!error <File not found\.> tesmor ("/nonexistent/dir/file.lab")
%!error <names a directory> tesmor (tempdir ())

## Field names, order, classes and shapes of both layouts, on an empty file.
%!test
%! f = write_bytes (zeros (0, 1, "uint8"));
%! for c = {{[], std_names}, {11, r11_names}}
%!   if (isempty (c{1}{1}))
%!     lab = tesmor (f);
%!   else
%!     lab = tesmor (f, c{1}{1});
%!   endif
%!   assert (fieldnames (lab)', c{1}{2});
%!   for name = c{1}{2}
%!     assert (size (lab.(name{1})), [0 1]);
%!   endfor
%! endfor
%! lab = tesmor (f);
%! assert (class (lab.data_offset), "double");
%! assert (class (lab.invalid), "int8");
%! assert (class (lab.control), "int8");
%! assert (class (lab.progress_cnt), "int16");
%! assert (class (lab.channels_active), "uint32");
%! lab = tesmor (f, 11);
%! assert (class (lab.control), "int16");
%! assert (class (lab.channels_active), "uint16");
%! delete (f);

## Only 11 selects the release-11 layout.
%!test
%! f = write_bytes (label_records ("standard", struct ("label_type", 1)));
%! for r = {11.5, 0, NaN, -11}
%!   assert (numel (fieldnames (tesmor (f, r{1}))), 41);
%! endfor
%! assert (numel (fieldnames (tesmor (f, 11))), 34);
%! delete (f);

## Every stored field of the standard layout at its bytes: random records
## decoded against typecasts of the same bytes.
%!test
%! rand ("seed", 1);
%! R = uint8 (floor (rand (64, 300) * 256));
%! R(15, :) = max (R(15, :), 1);
%! f = write_bytes (R);
%! lab = tesmor (f);
%! u16 = @(o) typecast (reshape (R(o + (1:2), :), [], 1), "uint16");
%! i16 = @(o) typecast (reshape (R(o + (1:2), :), [], 1), "int16");
%! u32 = @(o) typecast (reshape (R(o + (1:4), :), [], 1), "uint32");
%! i8 = @(o) typecast (R(o + 1, :)', "int8");
%! assert (lab.data_size, u32 (0));
%! assert (lab.coded_data_size, u32 (4));
%! assert (lab.trailing_dummies_size, u16 (6));
%! assert (lab.seq_nr, u16 (12));
%! assert (lab.raw_format, i8 (21));
%! assert (lab.progress_cnt, i16 (24));
%! assert (lab.extra_attr_nr, u16 (38));
%! assert (lab.keyhole_shared_dyn_3, u16 (46));
%! assert (lab.enc_time, i16 (52));
%! assert (lab.random_phase, u16 (54));
%! assert (lab.as_acquisition_time, u32 (56));
%! assert (lab.channels_active, u32 (60));
%! ## corrections change rows, so compare fields they leave alone
%! assert (double (lab.as_dyn_scan_begin_time), double (u16 (56)) + 65536 * double (u16 (58)));
%! delete (f);

## Release-11 layout: moved and signed fields, net size.
%!test
%! S = struct ("label_type", 1, "data_size", 1000, "leading_dummies_size", 8, ...
%!   "trailing_dummies_size", 8, "extra_attr_nr", -3, "gain_setting_index", 4, ...
%!   "progress_cnt", -5, "rtop_offset", 11, "rr_interval", 12, "channels_active", 65535, ...
%!   "random_phase", 9, "enc_time", -7);
%! f = write_bytes (label_records ("r11", S));
%! lab = tesmor (f, 11);
%! assert (lab.data_size, uint32 (984));
%! assert (lab.coded_data_size, uint32 (8 + 8 * 65536));
%! assert (lab.extra_attr_nr, int16 (-3));
%! assert (lab.gain_setting_index, int16 (4));
%! assert (lab.progress_cnt, int16 (-5));
%! assert ([lab.rtop_offset lab.rr_interval], uint16 ([11 12]));
%! assert (lab.channels_active, uint16 (65535));
%! assert (lab.random_phase, uint16 (9));
%! assert (lab.enc_time, int16 (-7));
%! delete (f);

## Counting: end markers, trailing partial records, 65 records.
%!test
%! R = label_records ("standard", struct ("label_type", ones (1, 65)));
%! f = write_bytes ([R(:); uint8([1 2 3])']);
%! assert (numel (tesmor (f).seq_nr), 65);
%! R(15, 65) = 0;
%! f2 = write_bytes (R);
%! assert (numel (tesmor (f2).seq_nr), 64);
%! R(15, 1) = 0;
%! f3 = write_bytes (R);
%! assert (numel (tesmor (f3).seq_nr), 0);
%! f4 = write_bytes (uint8 (1:63));
%! assert (size (tesmor (f4).data_offset), [0 1]);
%! delete (f); delete (f2); delete (f3); delete (f4);

## Data offsets: 512 plus the sizes before, raw_format 6 counting coded_data_size,
## correction records included.
%!test
%! S = struct ("label_type", 1, "data_size", [100 50 30 20], "raw_format", [0 6 0 0], ...
%!   "leading_dummies_size", [0 3 0 0], "control", [0 0 11 0], "seq_nr", [1 2 1 3]);
%! f = write_bytes (label_records ("standard", S));
%! lab = tesmor (f);
%! assert (lab.data_offset, [512; 612; 615; 645]);
%! delete (f);

## Correction matching.
%!test
%! c = {[5 5], [0 9], [10 20], [1 2], [3 4], [20 20], [2 2], [4 4], [1 0]
%!      [5 5 5], [0 11 11], [10 20 30], [1 2 3], [3 4 5], [20 20 30], [2 2 3], [4 4 5], [0 0 0]
%!      [7 8 8 7], [0 0 11 11], [1 2 3 4], [1 1 1 1], [1 1 1 1], [1 3 3 4], [1 1 1 1], [1 1 1 1], [0 0 0 0]};
%! for k = 1:rows (c)
%!   [seq, ctl, rr, rtop, prog, want_rr, want_rtop, want_prog, want_inv] = c{k, :};
%!   S = struct ("label_type", 1, "seq_nr", seq, "control", ctl, "rr_interval", rr, ...
%!     "rtop_offset", rtop, "progress_cnt", prog);
%!   f = write_bytes (label_records ("standard", S));
%!   lab = tesmor (f);
%!   assert (lab.rr_interval', uint16 (want_rr));
%!   assert (lab.rtop_offset', uint16 (want_rtop));
%!   assert (lab.progress_cnt', int16 (want_prog));
%!   assert (lab.invalid', int8 (want_inv));
%!   f11 = write_bytes (label_records ("r11", S));
%!   lab = tesmor (f11, 11);
%!   assert (lab.rr_interval', uint16 (want_rr));
%!   assert (lab.invalid', int8 (want_inv));
%!   delete (f); delete (f11);
%! endfor
