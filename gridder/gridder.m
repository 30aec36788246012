% GRIDDER  Kaiser-Bessel gridding of weighted non-Cartesian k-space samples.
%   K = gridder(kpos, data, weight, ksize, os, width)
%   K = gridder(kpos, data, weight, ksize, os, width, oned)
%
%   Spreads every weighted sample onto an oversampled Cartesian grid with a
%   separable Kaiser-Bessel kernel of the given width, read from a table of
%   101 values. Taps that fall outside the grid are dropped (no wrap-around).
%   The result is scaled so that a sample on a grid point spreads a total
%   weight of about 1. With oned on, each data column is instead interpolated
%   linearly along kx (see 1-D mode). The inputs are never changed.
%
%   Inputs (the first six are required; messages name them as in brackets)
%     kpos    single, M-by-3 [InputKpos]: kx, ky, kz of each sample in units
%             of the grid before oversampling, 0 at the grid centre. Only the
%             real part is read. In gridding, samples out of the grid's
%             reach, or with NaN or infinite positions, add nothing (1-D mode
%             treats them otherwise).
%     data    single, M-by-N, real or complex [InputData]: N columns of sample
%             values (for example one per coil), each gridded into its own
%             volume. Samples that are 0 are skipped.
%     weight  single, M-by-1, real or complex [InputDataWeight]: weight of
%             each sample (for example a density compensation), applied in
%             every column.
%     ksize   real single, 3 elements [InputKspaceSize]: grid size Kx, Ky, Kz
%             before oversampling, finite and at least 0. Each size is
%             truncated toward zero; sizes of at least 2 then become
%             fix(size * os) (64 with os 1.5 gives 96); sizes 0 and 1 stay.
%     os      real single scalar above 0 [InputOverSampling]: oversampling
%             factor.
%     width   real single scalar above 0 [InputKernelWidth]: kernel width in
%             units of the grid before oversampling; the kernel reaches
%             width/2 to either side of a sample. Widths too small for the
%             kernel's shape are refused: below about 0.9 with os 1, 0.6
%             with os 2.
%     oned    optional 1-D mode flag, numeric, logical or char: off when left
%             off, [] or 0; a first element other than 0 (NaN too) turns it on.
%
%   Output
%     K       complex single array, Kx-by-Ky-by-Kz-by-N with the oversampled
%             sizes; k-space position 0 lies at index floor(K/2) + 1 of each
%             axis (65 of 128). The output must be requested. The grid holds
%             at most 2^31 points.
%
%   1-D mode
%     Column t of data is interpolated linearly over the kx positions
%     kpos(:, 1), which must not decrease (else K is all 0), at the positions
%     ((0:Kx-1) - floor(Kx/2)) / os; positions outside the kx range give 0.
%     A NaN kx passes the test (and hides a decrease across it) and takes the
%     two intervals beside it away: positions between its neighbours give 0
%     (data kx + 4 at kx -4 -2 2 4, Kx 8, os 1 gives 0 1 2 3 4 5 6 7; a NaN
%     row added between -2 and 2 gives 0 1 2 0 0 0 6 7). A far or infinite
%     kx widens the range interpolated up to it: from -Inf to the next kx
%     the results are NaN, from the last finite kx on to +Inf they are the
%     value there.
%     The results fill K(:, t) when Ky = Kz = 1 (with larger Ky or Kz, the
%     first Kx*N elements of K). weight, ky and kz are checked but unused.
%
%   Threads
%     The kernel values of the samples are worked out on all OpenMP threads
%     (their count comes from OMP_NUM_THREADS); the columns are spread in
%     parallel, each column by one thread, so one column gains little. The
%     1-D mode interpolates on several threads. Small calls run on one thread.
%     The result does not depend on the thread count.
%
%   Errors met most (the message follows "gridder: ")
%     "Incorrect no. input arguments."     fewer than 6 or more than 7 inputs
%     "Incorrect no. output arguments."    K not requested, or two outputs
%     "No. rows do not match for InputKpos and InputData."
%     "InputKpos should have 3 column."
%     "The input data must be of type single."
%     "InputKernelWidth is too small for a kernel shape."
%     "InputKspaceSize gives a grid too large for memory."
%     "Out of memory."                     the output would not fit in memory
%
%   Example
%     kpos = single([0 0 0; 1.5 -2 0]);
%     data = single([1 1; 2i 0]);
%     sz = single([32 32 1]);
%     K = gridder(kpos, data, single([1; 0.5]), sz, single(2), single(3));
%     disp(size(K))                            % -> 64 64 1 2
%     disp(class(K))                           % -> single
%     [~, i] = max(abs(reshape(K(:, :, 1, 2), [], 1)));
%     [x, y] = ind2sub([64 64], i);
%     disp([x y])                              % -> 33 33
%     p = single([-4 0 0; 4 0 0]);
%     o = single(1);
%     q = gridder(p, single([0; 8]), [o; o], single([8 1 1]), o, 2 * o, 1);
%     disp(real(q).')                          % -> 0 1 2 3 4 5 6 7
