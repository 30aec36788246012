% KAVRIN  Unfold undersampled multi-coil images by regularised SENSE.
%   out = kavrin(coil, sens)
%   out = kavrin(coil, sens, noise)
%   out = kavrin(coil, sens, noise, res)
%   out = kavrin(coil, sens, noise, res, refcoil, bodycoil)
%   out = kavrin(coil, sens, noise, res, refcoil, bodycoil, lambda)
%
%   Inputs
%     coil      single, real or complex: folded coil images
%               [x y z coils d5 d6 d7 locations d9 ...], undersampled along y
%               and z (x never), folded the centred way: output row r
%               (0-based) lies on row mod(r - ceil((ny - n) / 2), n) of n
%               folded rows, slices alike. Every image of a location is
%               unfolded with the maps of that location.
%     sens      single, real or complex: sensitivity maps
%               [sx sy sz coils 1 1 1 locations], at any resolution (they are
%               interpolated), with as many locations as coil. Only coil
%               images of up to 7 dimensions (one location) take maps with
%               more locations; they are unfolded with the first.
%     noise     single, real or complex, coils x coils noise correlation.
%               Identity when left off. It counts by position: [] is refused,
%               so give single(eye(coils)) to pass res without one.
%     res       double, 1 x 3 or 3 x 1: the output size [nx ny nz], truncated
%               to whole numbers from 1 to 2147483647. Left off:
%               size(sens, 1:3); [] is refused. The reduction factors are
%               ny / size(coil, 2) and nz / size(coil, 3). nx should equal
%               size(coil, 1): a wider output leaves the extra columns 0, a
%               narrower one spills columns into the next rows and can fail.
%     refcoil   single, any size with the coils along dimension 4; only its
%               root mean square is used.
%     bodycoil  single: body-coil images on the grid of sens, one volume
%               [sx sy sz] per location.
%     lambda    double, regularisation strength (its first element); 10 when
%               left off. Larger values weigh the body-coil prior more.
%     refcoil, bodycoil and lambda may each be [] for left off; the prior is
%     used only when both refcoil and bodycoil are given. Five inputs are
%     always refused: give bodycoil with refcoil.
%
%   Output
%     out       complex single: size(coil) with dimensions 1 to 3 replaced by
%               [nx ny nz] and dimension 4 by 1. Aliases where the first
%               coil's map has a zero real part count as outside the object
%               and stay 0. An empty result comes back real under Octave,
%               which narrows empty complex arrays.
%
%   Threads and memory
%     The factor solve runs over the columns x on OpenMP threads
%     (OMP_NUM_THREADS), and so does the unfolding when nx equals
%     size(coil, 1); otherwise the unfolding runs on one thread. The solve's
%     working memory grows with the square of the number of aliases (the
%     product of the reduction factors, rounded up). Before the solve it is
%     judged against the memory the machine can give: fewer threads run when
%     only fewer fit, and "Out of memory." is raised when not even one fits,
%     which is what an output size far too large (a typo in res) gives.
%
%   Errors met most (prefixed "kavrin: ")
%     "There must be at least 2 inputs."
%     "The number of coils in the sensitivity and coil data is different"
%     "The number of locations in the sensitivity and coil data is different"
%     "The number of coils in the sensitivity and the noise covariance is
%      different"                                  (also for noise = [])
%     "The resolution must be a vector with 3 elements"  (also for [])
%     "The coil images must be of type single."
%     "The resolution vector must not be sparse."  (lambda alike)
%     "If reference coil data is passed then also the bodycoil must be
%      given as input"
%     "The output size must be from 1 to 2147483647 along x, y and z."
%     "Out of memory."
%     " Index exceeds matrix dimension"   (leading blank; nx too small)
%
%   Example
%     y = 0:7;                                  % 8 rows, 2 coils, R = 2
%     sens = single(cat(4, ones(4, 1) * (1 + y/8), ones(4, 1) * (1 - y/8)));
%     img = reshape(1:32, 4, 8);
%     full = sens .* img;                       % rows r, r + 4 fold together
%     coil = circshift(full(:, 1:4, :, :) + full(:, 5:8, :, :), 2, 2);
%     out = kavrin(coil, sens);
%     disp(size(coil))                          % -> 4 4 1 2
%     disp(size(out))                           % -> 4 8
%     disp(max(abs(out(:) - img(:))) < 1e-4)    % -> 1
