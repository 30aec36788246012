% COILCOMBINE  Combines the coil images of an array along one dimension.
%   y = coilcombine(data)
%   y = coilcombine(data, dim)
%   y = coilcombine(data, dim, method)
%
%   Method 1 is the root sum of squares over the channels of dimension dim,
%     y = sqrt(sum(abs(data).^2, dim))
%   Method 2 keeps a phase: the same magnitude with the phase of the channel
%   sum weighted by each channel's mean magnitude over dimension 10 (the
%   extra-attribute dimension; with size 1 there, its own magnitude),
%     w = mean(abs(data), 10);
%     y = sqrt(sum(abs(data).^2, dim)) .* exp(1i * angle(sum(w .* data, dim)))
%   Sums run in single precision.
%
%   Inputs
%     data    single, real or complex, at most 13 dimensions. It is not
%             changed.
%     dim     double, real scalar: the channel dimension, 1 to ndims(data),
%             truncated toward zero (2.7 is 2). Default 4, so data of fewer
%             than 4 dimensions needs dim (Octave drops trailing sizes of
%             1: a 64 x 64 x 8 array has 3 dimensions).
%     method  double, real scalar, truncated toward zero: 1 root sum of
%             squares (default), 2 phase-preserving.
%   Optional inputs are omitted by leaving them off; [] is refused.
%
%   Output
%     y       single, the size of data with size 1 along dim; real for
%             method 1, complex for method 2. A channel dimension of size 0
%             gives zeros.
%
%   Runs on one thread.
%
%   Common errors (prefixed "coilcombine: ")
%     "Data must be of type single."
%     "Dim must be of type double."
%     "Dim must not be sparse."                  (Method alike)
%     "Dim must be a scalar."
%     "Dim must not be empty."
%     "Dim is bigger than the number dimensions of Data"
%     "Dim must be bigger than 0"
%     "Data has more than 13 dimensions."
%     "Unknown Method"
%
%   Example
%     data = single(cat(4, [3 0; 6 1], [4 0; 8 0]));   % 2 x 2 x 1 x 2
%     y = coilcombine(data);
%     disp(size(y))                  % -> 2 2
%     disp(y(:)')                    % -> 5 10 0 1
%     z = coilcombine(data, 4, 2);
%     disp(isreal(z))                % -> 0
%     disp(isequal(real(z), y))      % -> 1
%     disp(coilcombine(single([3 4; 6 8]), 2)')   % -> 5 10
