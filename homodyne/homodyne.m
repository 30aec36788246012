% HOMODYNE  Homodyne partial-Fourier weighting and low-resolution phase removal.
%   centre = homodyne('filter', data, kxrange, kyrange, kzrange)
%   homodyne('multiply', data, lowres)
%
%   The first input selects the mode; the text must be exactly 'filter' or
%   'multiply' (case-sensitive). Any other text does nothing and gives no
%   message, unless an output is asked for.
%
%   Both modes write into the storage of data, here x, so every variable
%   sharing it sees the change (after y = x, y too). Octave passes an
%   expression as the storage of x itself when it takes one unbroken run of
%   x's elements with ':', ranges a:b and single indices: x(:),
%   reshape(x, ...), x(:, :, :, k), x(:, a:b); v = x(:, :, :, k) shares it
%   likewise. So homodyne('filter', x(:, :, :, 2), ...) weights volume 2 of
%   x. Row ranges such as x(2:3, :), strided or permuted indexing, index
%   lists and arithmetic are copies, whose change is lost.
%   Under MATLAB, reshape and (:) share data in the same way, while an
%   indexed expression is a new array whose change is lost. To keep the
%   original, or to work on one volume, take a copy with storage of its own,
%   process it and assign it back:
%   v = x(:, :, :, k) * 1; c = homodyne('filter', v, ...); x(:, :, :, k) = v;
%
%   Mode 'filter'
%     data      single, real or complex, k-space [x y z ...]; dimensions 4
%               on are volumes, filtered alike. Must not be empty.
%     kxrange, kyrange, kzrange
%               double, real, [first last]: the measured k lines of that
%               axis, k = 0 at sample floor(n/2) + 1 of an axis of n samples
%               (k = ceil(-n/2) ... ceil(n/2) - 1). Values are truncated to
%               whole lines. [] leaves the axis alone; all three must be
%               passed. A range is used only when |first + last| > 1 (of
%               the values as given) and, of the truncated values,
%               (last - first + 1) / (2 max(first, last) + 1) is from 0.55
%               to below 1; any other range leaves its axis alone silently.
%               A used range is refused unless -first <= ceil(n/2) - 2: its
%               band first ... -first must end before the last line of the
%               axis, so no range fits an axis of 1 or 2 samples.
%     centre    complex single: the band k = first ... -first of every used
%               axis (the whole length of the others), taken before the
%               weighting; dimensions 4 on as in data.
%     Changed in place: every element (both parts) of data is multiplied by
%     (wx .* wy .* wz)^(1/count), count being the number of used axes. Along
%     a used axis the weight is 0 for k < first, 1 - (k/first)^2 for
%     first <= k < 0, 1 + (k/first)^2 for 0 <= k < -first and 2 from -first
%     on; unused axes weigh 1. With no used axis data is left as it is.
%
%   Mode 'multiply'
%     data      single, real or complex, not empty, at most 13 dimensions.
%     lowres    single, real or complex, not empty; as many dimensions as
%               data and at least as many volumes (dimensions 4 on). When
%               its size differs from data's, each volume is resampled onto
%               data's grid by trilinear interpolation, first and last
%               samples of both grids coinciding.
%     Nothing is returned. Changed in place: every element of data becomes
%     real(data .* conj(low)) ./ abs(low) and its imaginary part 0 (complex
%     data stays complex). Where low is 0 the result is NaN.
%
%   Threads
%     Both modes spread the volumes (dimensions 4 on) over OpenMP threads
%     (OMP_NUM_THREADS); a single volume runs on one thread, and the crop of
%     'filter' always does.
%
%   Errors met most (prefixed "homodyne: ")
%     "The first input must be a string describing the functionality."
%     "There must be at least 5 inputs."     ('filter')
%     "There must be at least 3 inputs."     ('multiply')
%     "Data must be of type single."
%     "kx-range must be of type double."     (ky, kz alike; [] included)
%     "The kx-range must be of length 2."
%     "The kx-range does not fit the data along its axis."  (a used range
%      with -first > ceil(n/2) - 2)
%     "The data must have the same number of dimensions than the low
%      resolution data"
%     "LowRes must hold at least as many volumes as Data."
%     "The multiply mode works in place; its output is undefined."
%
%   Example
%     x = ones(16, 1, 'single');                   % 16 lines, k = -8 ... 7
%     c = homodyne('filter', x, [-4 7], [], []);   % lines -4 ... 7 measured
%     disp(size(c))                                % -> 9 1
%     disp(x([5 9 13])')                           % -> 0 1 2
%     z = complex(single([3 -4 1]), single([4 3 2]));
%     homodyne('multiply', z, complex(single([1 0 -1]), single([0 1 0])));
%     disp(real(z))                                % -> 3 3 -1
