## [data, labels, lab] = read_scan (base)
## Reads the raw label file BASE.lab with tesmor and the profiles of every
## label from BASE.raw at the label's data_offset, one profile per active
## channel, and maps the label columns onto the Labels fields that plenhu
## sorts by. data: nsamples x nprofiles complex single; labels: one entry per
## profile; lab: the label columns as tesmor returns them.
function [data, labels, lab] = read_scan (base)
  lab = tesmor ([base ".lab"]);
  fid = fopen ([base ".raw"], "rb", "ieee-le");
  raw = fread (fid, Inf, "single=>single");
  fclose (fid);
  nlab = numel (lab.label_type);
  chans = cell (nlab, 1);
  for j = 1:nlab
    chans{j} = find (bitget (lab.channels_active(j), 1:32)) - 1;
  endfor
  nch = cellfun (@numel, chans);
  nsamples = double (lab.data_size) ./ (8 * nch);
  if (any (nsamples != nsamples(1)))
    error ("read_scan: profiles of different lengths in %s", base);
  endif
  nsamples = nsamples(1);
  data = complex (zeros (nsamples, sum (nch), "single"));
  p = 0;
  for j = 1:nlab
    first = lab.data_offset(j) / 4 + 1;
    pairs = reshape (raw(first:first + 2 * nsamples * nch(j) - 1), 2, nsamples, nch(j));
    data(:, p + (1:nch(j))) = complex (squeeze (pairs(1, :, :)), squeeze (pairs(2, :, :)));
    p += nch(j);
  endfor
  ## One entry per profile: each label repeated once per active channel.
  from = repelem ((1:nlab)', nch);
  pick = @(col) col(from);
  labels.typ = pick (lab.label_type);
  labels.mix = pick (lab.mix_nr);
  labels.dyn = pick (lab.dynamic_scan_nr);
  labels.card = pick (lab.cardiac_phase_nr);
  labels.echo = pick (lab.echo_nr);
  labels.loca = pick (lab.location_nr);
  labels.chan = uint16 ([chans{:}]');
  labels.extr1 = pick (lab.extra_attr_nr);
  ## ky and kz are stored as 16-bit two's complement in unsigned fields.
  labels.ky = pick (typecast (lab.e1_profile_nr, "int16"));
  labels.kz = pick (typecast (lab.e2_profile_nr, "int16"));
  labels.aver = pick (lab.measurement_nr);
  labels.sign = pick (lab.measurement_sign);
  labels.rf = pick (lab.rf_echo_nr);
  labels.grad = pick (lab.grad_echo_nr);
  labels.enc = pick (lab.enc_time);
  labels.rtop = pick (lab.rtop_offset);
  labels.rr = pick (lab.rr_interval);
  labels.size = pick (lab.data_size);
  labels.offset = pick (lab.data_offset);
  labels.random_phase = pick (lab.random_phase);
  labels.meas_phase = pick (lab.measurement_phase);
  labels.dyn_time = pick (lab.as_dyn_scan_begin_time);
  labels.coded_size = pick (lab.coded_data_size);
  labels.format = pick (lab.raw_format);
  labels.ky_label = pick (lab.e1_profile_nr);
  labels.kz_label = pick (lab.e2_profile_nr);
endfunction
