% PLENHU  Sort measured k-space profiles into a 12-D k-space array by label.
%   out = plenhu(data, dataind, labels, kyrange, kzrange, kyos, kzos)
%   [out, outindex] = plenhu(data, dataind, labels, kyrange, kzrange, kyos,
%                            kzos [, samples, nozeropad, procidenticalprofs,
%                            immediateaveraging, fixedkyrange])
%
%   Inputs 4 to 7 (kyrange, kzrange, kyos, kzos) must always be passed, as []
%   when unused: plenhu needs at least seven inputs and takes them by
%   position, so these four hold the places before the optional ones. []
%   (no dimensions or a first dimension of 0) means "not given" for any of
%   inputs 4 to 12; inputs 8 to 12 may also be left off from the end. A
%   1 x 0 array is not empty and is refused by the shape checks.
%
%   Inputs
%     data     single, real or complex, nsamples x nprofiles: profile p is
%              the p-th run of size(data, 1) elements. Empty data gives empty
%              real single outputs of its size; no other input is looked at.
%     dataind  uint32, single or double 1 x N: 1-based label number of each
%              profile, in profile order (truncated toward zero). Columns are
%              counted, so an N x 1 column is one entry. data must hold at
%              least N profiles; profiles after the N-th are not read.
%     labels   struct, its first element read: one column per label field,
%              at least as long as typ, of class double, single, int8,
%              int16, int32, uint8, uint16, uint32 or uint64. typ (required,
%              a non-empty column) gives the number of labels; ky, kz, chan,
%              dyn, card, echo, loca, mix, extr1, extr2 and aver place a
%              profile; rtop / rr is its cardiac phase. Absent fields are 0.
%     kyrange, kzrange  double [first last] (truncated toward zero), or []:
%              the ky (kz) lines of out; [] spans the measured values from
%              lowest to highest. Measured values outside a range are refused.
%     kyos, kzos  KyOversampling, KzOversampling: double scalar or [],
%              checked; the value plays no part.
%     samples  double 1 x 3, default []: entries 2 and 3 are the ky and kz
%              matrix sizes N. A given range whose length differs from N
%              becomes [ceil(-N/2), ceil(N/2)-1]; one of length N is made
%              symmetric ([-64 63] stays, [0 63] becomes [-64 63]) unless
%              fixedkyrange is set. Without samples a range is used as given.
%     nozeropad  logical [ky kz], default [false false]: true ignores the
%              range of that axis, which then spans the measured values.
%     procidenticalprofs  double scalar 0, 1 or 2 (truncated), default 0:
%              profiles on one line: 0 the last stays, 1 their mean, 2
%              cardiac interpolation (below).
%     immediateaveraging  logical scalar, default false: ignore aver, so
%              repeated averages share a line; mode 0 then becomes 1.
%     fixedkyrange  logical scalar, default false: keep a range of length N
%              as given (ky and kz).
%
%   Outputs
%     out       single, complex when data is, size [nsamples nky nkz nchan
%               ndyn ncard necho nloca nmix nextr1 nextr2 naver]. Each of
%               dimensions 4 to 12 counts the distinct values of that label
%               among the profiles (a value's line is its rank, not the
%               value); ky and kz positions are value - first. Lines that no
%               profile reaches hold 0. size() drops trailing ones.
%     outindex  uint32, size of out with the first dimension 1 (made only
%               when requested): label number of the last profile placed on
%               each line, 0 for none.
%
%   Mode 2: a line's first profile is copied; each of its 2nd to 4th with a
%   nonzero rr replaces the line by the curve through its profiles' distinct
%   phases, taken at (card + 0.5) / ncard, ncard counting the distinct card
%   values of all labels: linear through two phases, shape-preserving cubic
%   through four, extrapolated; with one or three the line is kept. A
%   profile with rr 0 is copied over the line; a 5th or later one with a
%   nonzero rr changes only outindex.
%
%   Threads (OMP_NUM_THREADS): large calls find the profiles' lines, and
%   fill lines in modes 0 and 1, on several threads; mode 2 places profiles
%   on one thread. Results do not depend on the thread count.
%
%   Errors (prefixed "plenhu: "; inputs named in CamelCase), among others
%     "There must be at least 7 inputs."
%     "KyRange must be a vector with 2 elements"
%     "KyRange must not be sparse."   (any sparse input but the Labels fields)
%     "The Labels must be a struct."
%     "Data must be of type single."
%     "Labels must have a field typ."
%     "DataInd entries must lie between 1 and the number of labels."
%     "Data holds fewer profiles than DataInd has entries."
%     "Measured ky values lie outside the fitted KyRange."
%     "The sorted output would be too large."     2^31 elements or more
%     "Out of memory."   the output, outindex and the sort's scratch together
%                        exceed what the system can give: about 4 bytes per
%                        sample (8 if complex) and 12 more per output line
%                        in modes 0 and 1, 56 in mode 2
%
%   Example
%     data = single(reshape(1:8, 2, 4));
%     labels = struct('typ', ones(4, 1), 'ky', [-1; 0; 1; 1]);
%     [out, idx] = plenhu(data, 1:4, labels, [], [], [], []);
%     disp(size(out))                  % -> 2 3
%     disp(out(1, :))                  % -> 1 3 7
%     disp(idx)                        % -> 1 2 4
%     avg = plenhu(data, 1:4, labels, [], [], [], [], [], [], 1);
%     disp(avg(1, :))                  % -> 1 3 6
%     pad = plenhu(data, 1:4, labels, [-2 1], [], [], [], [1 4 1]);
%     disp(pad(1, :))                  % -> 0 1 3 7
