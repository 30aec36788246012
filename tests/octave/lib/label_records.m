## R = label_records (layout, S)
## Raw label records as a 64 x n uint8 matrix, one column per record, for
## layout "standard" or "r11". S is a struct of label fields by name, each a
## vector of n values or a scalar; fields not given are 0.
function R = label_records (layout, S)
  if (strcmp (layout, "standard"))
    tab = {"data_size", 0, "uint32"; "leading_dummies_size", 4, "uint16";
           "trailing_dummies_size", 6, "uint16"; "src_code", 8, "uint16";
           "dst_code", 10, "uint16"; "seq_nr", 12, "uint16"; "label_type", 14, "uint16";
           "control", 16, "int8"; "monitoring_flag", 17, "int8";
           "measurement_phase", 18, "int8"; "measurement_sign", 19, "int8";
           "gain_setting_index", 20, "int8"; "raw_format", 21, "int8";
           "spare_1", 22, "uint16"; "progress_cnt", 24, "int16"; "mix_nr", 26, "uint16";
           "dynamic_scan_nr", 28, "uint16"; "cardiac_phase_nr", 30, "uint16";
           "echo_nr", 32, "uint16"; "location_nr", 34, "uint16"; "row_nr", 36, "uint16";
           "extra_attr_nr", 38, "uint16"; "measurement_nr", 40, "uint16";
           "e1_profile_nr", 42, "uint16"; "e2_profile_nr", 44, "uint16";
           "e3_profile_nr", 46, "uint16"; "rf_echo_nr", 48, "uint16";
           "grad_echo_nr", 50, "uint16"; "enc_time", 52, "int16";
           "random_phase", 54, "uint16"; "rr_interval", 56, "uint16";
           "rtop_offset", 58, "uint16"; "channels_active", 60, "uint32"};
  else
    tab = {"data_size", 0, "uint32"; "leading_dummies_size", 4, "uint16";
           "trailing_dummies_size", 6, "uint16"; "src_code", 8, "uint16";
           "dst_code", 10, "uint16"; "seq_nr", 12, "uint16"; "label_type", 14, "uint16";
           "control", 16, "int16"; "monitoring_flag", 18, "int16";
           "measurement_phase", 20, "int16"; "measurement_sign", 22, "int16";
           "extra_attr_nr", 24, "int16"; "gain_setting_index", 26, "int16";
           "progress_cnt", 28, "int16"; "mix_nr", 30, "uint16"; "dynamic_scan_nr", 32, "uint16";
           "cardiac_phase_nr", 34, "uint16"; "echo_nr", 36, "uint16";
           "location_nr", 38, "uint16"; "row_nr", 40, "uint16"; "measurement_nr", 42, "uint16";
           "e1_profile_nr", 44, "uint16"; "e2_profile_nr", 46, "uint16";
           "e3_profile_nr", 48, "uint16"; "rf_echo_nr", 50, "uint16";
           "grad_echo_nr", 52, "uint16"; "enc_time", 54, "int16"; "rtop_offset", 56, "uint16";
           "rr_interval", 58, "uint16"; "channels_active", 60, "uint16";
           "random_phase", 62, "uint16"};
  endif
  n = 1;
  for f = fieldnames (S)'
    n = max (n, numel (S.(f{1})));
  endfor
  R = zeros (64, n, "uint8");
  for k = 1:rows (tab)
    [name, offset, cls] = tab{k, :};
    if (! isfield (S, name))
      continue;
    endif
    v = cast (S.(name)(:)', cls) .* ones (1, n, cls);
    bytes = reshape (typecast (v, "uint8"), [], n);
    R(offset + (1:rows (bytes)), :) = bytes;
  endfor
endfunction
