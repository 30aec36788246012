% BRENVIK  Taper k-space in place with a Hamming-type window against ringing.
%   brenvik(data)
%   brenvik(data, strength)
%   brenvik(data, strength, sampled)
%
%   Multiplies data, in place, by a separable window: the product of one
%   window per axis over dimensions 1 to 3. Every further dimension counts
%   volumes, and each volume is weighted alike. The window of an axis of N
%   elements, strength s and sampled size S is the raised cosine
%     w(c) = 0.54 + 0.46 * cos(2 * phi * c / S),  cos(phi) = (0.46 - s) / 0.46,
%   at c = (1:N) - 1 - floor(N/2): 1 at element floor(N/2) + 1, falling
%   toward 1 - s at the border of the sampled range c = -floor(S/2) to
%   ceil(S/2) - 1, and 0 outside it.
%
%   In place, no output
%     brenvik returns nothing and is called without an output: y = brenvik(x)
%     fails before the data is touched. The taper writes into the storage of
%     the first input, so every variable sharing it sees the change: after
%     y = x; brenvik(x), y is tapered too. Octave passes an expression as the
%     storage of x itself when it takes one unbroken run of x's elements
%     with ':', ranges a:b and single indices: x(:), reshape(x, ...),
%     x(:, :, k), x(:, a:b), x(a:b); v = x(:, :, k) shares it likewise. So
%     brenvik(x(:, :, 2)) tapers plane 2 of x, and brenvik(x(:)) tapers all
%     of x with a one-axis window. Row ranges such as x(2:3, :), strided or
%     permuted indexing, index lists such as x(:, [2 3]) and arithmetic are
%     copies, whose taper is lost. Under MATLAB, reshape and (:) share data
%     in the same way, while an indexed expression is a new array whose
%     taper is lost. To keep the original, or to taper one volume, take a
%     copy with storage of its own, taper it and assign it back:
%     v = x(:, :, k) * 1; brenvik(v); x(:, :, k) = v;
%
%   Inputs (leave trailing inputs off, or pass [] for a default)
%     data      single array, real or complex, any number of dimensions: the
%               k-space, overwritten with the result. Samples that are 0 (in
%               both parts) are left as they are; empty data is left alone.
%     strength  double 1-by-3: filter strength per axis, default
%               [0.5 0.5 0.5]. Values are clamped to the range 0 to 0.915,
%               so the edge weight 1 - s is at least 0.085; 0 gives weight 1
%               across the sampled range. A NaN real part is refused.
%     sampled   double 1-by-3: sampled size per axis, default
%               size(data, 1:3) (1 for two-dimensional data). Values are
%               truncated toward zero (6.7 gives 6; any value between -1
%               and 0, such as -0.5, gives 0) and must then lie from 0 to
%               2147483647; elements outside the sampled range become 0.
%     Imaginary parts of strength and sampled are accepted and dropped.
%
%   Threads
%     Runs on the calling thread only.
%
%   Errors met most (the message follows "brenvik: "; after any error the
%   data is unchanged)
%     "There must be at least one input."
%     "Too many input arguments."
%     "The data must be of type single."
%     "The filter strength must be of type double."
%     "The filter strength must not be sparse."  (the sampled size alike)
%     "The filter strength must be a row vector with 3 elements"
%     "The sampled size must be a row vector with 3 elements"
%     "The sampled size must be between 0 and 2147483647."
%     "The taper works in place; its output is undefined."
%
%   Example
%     k = ones(8, 6, 'single');
%     k0 = k * 1;
%     brenvik(k);
%     disp(k(5, 4))                            % -> 1
%     disp([k(1, 4) < 1, k0(1, 4)])            % -> 1 1
%     alias = k0;
%     brenvik(k0, [0 0 0], [4 6 1]);
%     disp(nnz(alias))                         % -> 24
