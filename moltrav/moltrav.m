% MOLTRAV  Coil sensitivity maps from coil images and body-coil images.
%   s = moltrav(coil, body)
%   s = moltrav(coil, body, smooth)
%   s = moltrav(coil, body, smooth, extrapolate)
%   s = moltrav(coil, body, smooth, extrapolate, pars)
%
%   Each 2-D image (rows x columns) of coil is divided by its body-coil
%   image and set to 0 outside a signal mask and where the ratio is not a
%   number (a body-coil value of 0). The map is then extended outward ring by
%   ring (extrapolate) and smoothed (smooth): every non-zero value is replaced
%   by the centre value of a plane a + b*x + c*y fitted by weighted least
%   squares to the non-zero values in a square window around it, the weights
%   a Gaussian of the offset times |body / map|. A fit with a singular normal
%   matrix (a lone pixel, a line one pixel wide) gives 0.
%
%   Inputs
%     coil         single, real or complex, rows x columns x ...: every
%                  position from dimension 3 on is one image; dimension 4
%                  holds the coils.
%     body         single, real or complex, the sizes of coil in every
%                  dimension but 4; its first image along dimension 4 serves
%                  all coils: coil(:, :, z, c, e) is divided by
%                  body(:, :, z, 1, e). Its dimension count is that of coil,
%                  or 3 for a 4-D coil, or any when size(coil, 3) is 1; it
%                  must hold every position of coil outside dimension 4.
%     smooth       double, 0 or 1 (first element, truncated toward zero, so
%                  0.7 is 0 and 1.9 is 1). Default 1.
%     extrapolate  double, 0 or 1, likewise. Default 1.
%     pars         struct whose first element holds up to twelve numeric or
%                  logical fields, read by position (names are ignored) and
%                  truncated to integers; missing fields keep their
%                  defaults, further fields are ignored.
%   Optional inputs are omitted by leaving them off: [] is refused, so pass
%   both switches to give pars.
%
%   Fields of pars, in order (default)
%     1  (1)  not used
%     2  (1)  not used
%     3  (4)  smoothing window half-width h: (2h+1) x (2h+1) pixels
%     4  (2)  smoothing weight width w: exp(-(x^2 + y^2) / w^2)
%     5  (1)  value of new ring pixels: 1 plane fit, 2 weighted mean,
%             3 the larger of both, its magnitude held between the least
%             non-zero magnitude of the map + 10% of its range and twice
%             its largest; any other value leaves them 0
%     6  (1)  not used
%     7  (4)  extrapolation window half-width
%     8  (2)  extrapolation weight width
%     9  (5)  largest number of rings added
%     10 (1)  signal mask: 1 body-coil magnitude above a cutoff found over
%             the whole body-coil array, 2 coil magnitude above a cutoff
%             found over the whole coil array, 3 body-coil magnitude above
%             0, any other value coil magnitude above 0
%     11 (1)  factor on the histogram bin width in the cutoff of modes 1, 2
%     12 (2)  dilations after mask hole filling, which maps do not use
%   The cutoff lies one bin width (times field 11) above the least magnitude,
%   the bin count (5 to 100) chosen so that a full lowest bin is followed by
%   an almost empty one; when all magnitudes are equal every pixel is kept.
%
%   Output
%     s            single complex, the size of coil; imaginary parts are 0
%                  when coil is real. An empty result comes back real under
%                  Octave, which narrows empty complex arrays.
%
%   The images are shared among threads (OpenMP; OMP_NUM_THREADS sets the
%   count); the result does not depend on the count. Each thread holds
%   working images of about 60 bytes a pixel (more with windows wider than
%   the defaults), judged with the output against the memory the machine can
%   give: fewer threads run when only fewer fit, and "Out of memory." is
%   raised when not even one fits, before any of it is taken.
%
%   Common errors (prefixed "moltrav: ")
%     "There must be at least 2 inputs."
%     "The smooth switch can only have the values 0/1"
%     "The smooth switch must not be sparse."   (the extrapolate switch alike)
%     "The coil images must be of type single."
%     "The coil and the bodycoil images must have the same number of
%      dimensions."
%     "The matrix size of coil and bodycoil images must be the same."
%     "There must be a bodycoil image for every coil image position outside
%      dimension 4."
%     "The parameters must be a struct."
%
%   Example
%     body = zeros(16, 16, 'single');
%     body(7:10, 7:10) = 1;
%     coil = cat(4, (2 + 1i) * body, (1 - 1i) * body);
%     s = moltrav(coil, body);
%     disp(size(s))                             % -> 16 16 1 2
%     disp(nnz(s(:, :, 1, 1)))                  % -> 196
%     disp(round(1000 * s(3, 3, 1, 2)) / 1000)  % -> 1 - 1i
%     r = moltrav(coil, body, 0, 0);
%     disp(nnz(r(:, :, 1, 1)))                  % -> 16
%     disp(r(8, 8, 1, 2))                       % -> 1 - 1i
%     v = num2cell([1 1 4 2 1 1 4 2 2 1 1 2]);
%     pars = cell2struct(v, strsplit('a b c d e f g h i j k l'), 2);
%     t = moltrav(coil, body, 1, 1, pars);
%     disp(nnz(t(:, :, 1, 1)))                  % -> 64
