## tesmor on 1,000,000 standard labels (64 MB, page cache warm), against the
## same columns read by vectorised Octave and against a plain read of the bytes.
function rows = bench_tesmor ()
  n = 1e6;
  f = [tempname() ".lab"];
  rand ("seed", 3);
  R = uint8 (floor (rand (64, n) * 256));
  R(15, :) = 1;
  R(17, :) = 0;
  fid = fopen (f, "wb");
  fwrite (fid, R(:), "uint8");
  fclose (fid);
  clear R;
  bytes = 64 * n;
  size_text = sprintf ("%d labels", n);

  t_plain = bench_time (@() plain_read (f), 5);
  t_octave = bench_time (@() octave_reader (f), 5);
  lab = tesmor (f);
  specs = cellfun (@(name) {class(lab.(name)), false, [n 1]}, fieldnames (lab)', "UniformOutput", false);
  clear lab;
  t_host = bench_time (@() bench_null (specs, f), 5);
  t = bench_time (@() tesmor (f), 5);
  delete (f);

  rows = [bench_row("plain read of the file", size_text, t_plain, NaN, bytes / 1e9, "GB/s"), ...
          bench_row("vectorised Octave reader", size_text, t_octave, NaN, bytes / 1e9, "GB/s"), ...
          bench_row("tesmor", size_text, t, t_host, bytes / 1e9, "GB/s", t_octave, "Octave reader"), ...
          bench_row("tesmor vs plain read", size_text, t, t_host, bytes / 1e9, "GB/s", t_plain, "plain read")];
endfunction

function plain_read (f)
  fid = fopen (f, "rb");
  fread (fid, Inf, "uint8=>uint8");
  fclose (fid);
endfunction

## The 41 standard-layout columns from 16-bit words; offsets by cumsum. It does
## not apply correction records, which favours it.
function lab = octave_reader (f)
  fid = fopen (f, "rb");
  W = fread (fid, [32 Inf], "uint16=>uint16");
  fclose (fid);
  last = find (W(8, :) == 0, 1);
  if (! isempty (last))
    W = W(:, 1:last - 1);
  endif
  n = columns (W);
  u16 = @(w) W(w, :)';
  u32 = @(w) typecast (reshape (W([w w + 1], :), [], 1), "uint32");
  bytes = @(w) reshape (typecast (reshape (W(w, :), [], 1), "uint8"), 2, n);
  lab.data_size = u32 (1);
  lab.leading_dummies_size = u16 (3);
  lab.trailing_dummies_size = u16 (4);
  lab.coded_data_size = u32 (3);
  lab.src_code = u16 (5);
  lab.dst_code = u16 (6);
  lab.seq_nr = u16 (7);
  lab.label_type = u16 (8);
  b = bytes (9);
  lab.control = typecast (b(1, :)', "int8");
  lab.monitoring_flag = typecast (b(2, :)', "int8");
  b = bytes (10);
  lab.measurement_phase = typecast (b(1, :)', "int8");
  lab.measurement_sign = typecast (b(2, :)', "int8");
  b = bytes (11);
  lab.gain_setting_index = typecast (b(1, :)', "int8");
  lab.raw_format = typecast (b(2, :)', "int8");
  lab.spare_1 = u16 (12);
  lab.progress_cnt = typecast (u16 (13), "int16");
  names = {"mix_nr", "dynamic_scan_nr", "cardiac_phase_nr", "echo_nr", "location_nr", ...
           "row_nr", "extra_attr_nr", "measurement_nr", "e1_profile_nr", "e2_profile_nr", ...
           "e3_profile_nr"};
  for k = 1:numel (names)
    lab.(names{k}) = u16 (13 + k);
  endfor
  lab.keyhole_shared_dyn_1 = lab.e1_profile_nr;
  lab.keyhole_shared_dyn_2 = lab.e2_profile_nr;
  lab.keyhole_shared_dyn_3 = lab.e3_profile_nr;
  lab.rf_echo_nr = u16 (25);
  lab.grad_echo_nr = u16 (26);
  lab.enc_time = typecast (u16 (27), "int16");
  lab.random_phase = u16 (28);
  lab.rr_interval = u16 (29);
  lab.rtop_offset = u16 (30);
  lab.as_dyn_scan_begin_time = u32 (29);
  lab.as_acquisition_time = lab.as_dyn_scan_begin_time;
  lab.channels_active = u32 (31);
  sizes = double (lab.data_size);
  coded = lab.raw_format == 6;
  sizes(coded) = double (lab.coded_data_size(coded));
  lab.data_offset = 512 + [0; cumsum(sizes(1:end - 1))];
  lab.invalid = zeros (n, 1, "int8");
endfunction
