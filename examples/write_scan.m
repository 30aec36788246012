## nlabels = write_scan (base, K, ky, chans, naver, sigma)
## Writes one Cartesian acquisition as the raw label file BASE.lab and its raw
## data file BASE.raw (a 512-byte header, then one chunk per label of
## interleaved single-precision samples, channel after channel).
## K: k-space, nsamples x nky x nchan, ky = 0 in column floor(nky/2) + 1.
## ky: the measured ky values in acquisition order; chans: the channel number of
## each column of K along dimension 3 (bit positions of channels_active); naver
## averages; sigma: standard deviation of the complex noise added per sample
## (from the caller's randn state).
function nlabels = write_scan (base, K, ky, chans, naver, sigma)
  imaging_label = 1;             # any non-zero label type marks a label
  raw_header_bytes = 512;
  [nsamples, nky, nchan] = size (K);
  ky = ky(:)';
  nlabels = numel (ky) * naver;
  chunk = complex (zeros (nsamples, nchan, nlabels, "single"));
  cols = ky + floor (nky / 2) + 1;
  for a = 1:naver
    j = (a - 1) * numel (ky) + (1:numel (ky));
    noise = sigma * complex (randn (nsamples, nchan, numel (ky)),
                             randn (nsamples, nchan, numel (ky))) / sqrt (2);
    chunk(:, :, j) = single (permute (K(:, cols, :), [1 3 2]) + noise);
  endfor
  L.label_type = imaging_label;
  L.seq_nr = mod (0:nlabels-1, 65536);
  L.data_size = nsamples * nchan * 8;
  L.channels_active = sum (bitshift (1, chans));
  L.e1_profile_nr = typecast (int16 (repmat (ky, 1, naver)), "uint16");
  L.measurement_nr = repelem (0:naver-1, numel (ky));
  L.measurement_sign = 1;
  write_label_file ([base ".lab"], L);
  fid = fopen ([base ".raw"], "wb", "ieee-le");
  fwrite (fid, zeros (raw_header_bytes, 1, "uint8"), "uint8");
  pairs = [real(chunk(:))'; imag(chunk(:))'];
  fwrite (fid, pairs, "single");
  fclose (fid);
endfunction
