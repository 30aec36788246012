## write_label_file (filename, L)
## Writes raw-data labels in the standard 64-byte little-endian layout, one
## record per label, followed by one all-zero end-marker record. L is a struct
## of label fields by name, each a vector with one value per label (or a scalar
## for all); fields not given are stored as 0.
function write_label_file (filename, L)
  ## field, byte offset, stored type
  layout = {"data_size", 0, "uint32"; "leading_dummies_size", 4, "uint16";
            "trailing_dummies_size", 6, "uint16"; "src_code", 8, "uint16";
            "dst_code", 10, "uint16"; "seq_nr", 12, "uint16";
            "label_type", 14, "uint16"; "control", 16, "int8";
            "monitoring_flag", 17, "int8"; "measurement_phase", 18, "int8";
            "measurement_sign", 19, "int8"; "gain_setting_index", 20, "int8";
            "raw_format", 21, "int8"; "spare_1", 22, "uint16";
            "progress_cnt", 24, "int16"; "mix_nr", 26, "uint16";
            "dynamic_scan_nr", 28, "uint16"; "cardiac_phase_nr", 30, "uint16";
            "echo_nr", 32, "uint16"; "location_nr", 34, "uint16";
            "row_nr", 36, "uint16"; "extra_attr_nr", 38, "uint16";
            "measurement_nr", 40, "uint16"; "e1_profile_nr", 42, "uint16";
            "e2_profile_nr", 44, "uint16"; "e3_profile_nr", 46, "uint16";
            "rf_echo_nr", 48, "uint16"; "grad_echo_nr", 50, "uint16";
            "enc_time", 52, "int16"; "random_phase", 54, "uint16";
            "rr_interval", 56, "uint16"; "rtop_offset", 58, "uint16";
            "channels_active", 60, "uint32"};
  names = fieldnames (L);
  unknown = setdiff (names, layout(:, 1));
  if (! isempty (unknown))
    error ("write_label_file: no label field %s", unknown{1});
  endif
  n = max (cellfun (@(f) numel (L.(f)), names));
  records = zeros (64, n + 1, "uint8");
  for k = 1:rows (layout)
    [name, offset, cls] = layout{k, :};
    if (isfield (L, name))
      values = cast (L.(name)(:)', cls) .* ones (1, n, cls);
      bytes = reshape (typecast (values, "uint8"), [], n);
      records(offset + (1:rows (bytes)), 1:n) = bytes;
    endif
  endfor
  fid = fopen (filename, "wb", "ieee-le");
  if (fid < 0)
    error ("write_label_file: cannot create %s", filename);
  endif
  fwrite (fid, records, "uint8");
  fclose (fid);
endfunction
