% TESMOR  Read a raw label file into a struct with one column per label field.
%   lab = tesmor(filename)
%   lab = tesmor(filename, release)
%
%   The file is a plain sequence of n 64-byte little-endian label records
%   with no header; bytes that do not fill a record are ignored. An end
%   marker is a record whose label_type (bytes 14-15) is 0. The reader
%   samples records 0, s, 2s, ... 19s (s = floor(n/20)) for a marker, then
%   scans from the sample before the first marker sampled (record 0 if that
%   is the first, record 19s if none is): the labels are the records before
%   the first marker of the scan, or all n records if it meets none. So when
%   every record from the first marker on has label_type 0 (a zero-filled
%   tail), the labels are exactly the records before it, while a marker
%   before the scan's start is read as a label. The file holds no sign of
%   its layout: the caller names it. It is only read.
%
%   Inputs
%     filename  char row: name of the label file.
%     release   double: 11 selects the release-11 layout; any other value
%               (NaN included) the standard layout. Only one value counts,
%               read as a MEX scalar is read: the real part of the first
%               element, of a sparse array its first stored value
%               (sparse([0 11]) selects release 11). Leave it off for the
%               standard layout ([] is refused).
%
%   Outputs
%     lab  1 x 1 struct, 41 fields (standard) or 34 (release 11), each a
%          count x 1 real column with one row per label in file order, of
%          the class the field is stored in (uint32, uint16, int16, int8).
%          A file without labels gives 0 x 1 columns.
%
%   Fields, standard layout, in this order:
%     data_size leading_dummies_size trailing_dummies_size coded_data_size
%     src_code dst_code seq_nr label_type control monitoring_flag
%     measurement_phase measurement_sign gain_setting_index raw_format
%     spare_1 progress_cnt mix_nr dynamic_scan_nr cardiac_phase_nr echo_nr
%     location_nr row_nr extra_attr_nr measurement_nr e1_profile_nr
%     e2_profile_nr e3_profile_nr keyhole_shared_dyn_1 keyhole_shared_dyn_2
%     keyhole_shared_dyn_3 rf_echo_nr grad_echo_nr enc_time random_phase
%     rr_interval rtop_offset as_dyn_scan_begin_time as_acquisition_time
%     channels_active data_offset invalid
%   Bytes 0-15 hold data_size (uint32), the two dummy sizes, src_code,
%   dst_code, seq_nr and label_type (uint16 each); coded_data_size is bytes
%   4-7 as one uint32, keyhole_shared_dyn_1..3 repeat e1..e3_profile_nr, and
%   both as_* fields are bytes 56-59 (rr_interval, rtop_offset) as one
%   uint32. Bytes 16-21 (control to raw_format) are int8, progress_cnt and
%   enc_time int16, channels_active (bytes 60-63) uint32, the rest uint16.
%   Release 11: bytes 16-63 are all 16 bits wide (control to progress_cnt
%   and enc_time int16, the rest uint16); extra_attr_nr moves to byte 24,
%   before gain_setting_index, and rtop_offset comes before rr_interval;
%   raw_format, spare_1, keyhole_shared_dyn_1..3 and the as_* fields are
%   absent, and data_size is bytes 0-3 minus both dummy sizes (modulo 2^32).
%
%   Computed fields
%     data_offset (double): byte position of the label's data chunk in the
%       companion raw-data file: 512 for the first label, then the previous
%       label's offset plus its chunk size (standard: coded_data_size when
%       raw_format is 6, else data_size; release 11: the net data_size).
%     invalid (int8): 1 for a label that a later correction record of
%       control 9 matched, else 0.
%   A correction record (control 9 or 11) copies its rr_interval,
%   rtop_offset and progress_cnt into the first earlier label with the same
%   seq_nr and control 0, and keeps its own row. Each search starts after
%   the label the previous correction matched, or at the previous correction
%   record itself when that one matched none.
%
%   Runs on one thread.
%
%   Errors (prefixed "tesmor: ")
%     "Too many input arguments."            three or more inputs
%     "Too many output arguments."           two or more outputs
%     "The first input must be a string containing the filename."
%     "The second input must be a number containing the release (e.g. '11')."
%     "The release number must be of type double."
%     "The release number must not be empty."
%     "The file name must be a row of characters."
%     "The file name must not hold a NUL character."
%     "File not found."                      the file does not open
%     "The file name names a directory, not a file."
%
%   Example
%     f = [tempname() '.lab'];
%     r = zeros(64, 4, 'uint8');
%     r(15, 1:3) = 1;                 % label_type 1; record 4 ends the labels
%     r(1, 1:3) = [100 200 50];       % data_size (bytes 0-3)
%     fid = fopen(f, 'w');
%     fwrite(fid, r, 'uint8');
%     fclose(fid);
%     lab = tesmor(f);
%     delete(f);
%     disp(numel(lab.label_type))      % -> 3
%     disp(lab.data_offset')           % -> 512 612 812
%     disp(class(lab.data_size))       % -> uint32
%     disp(numel(fieldnames(lab)))     % -> 41
