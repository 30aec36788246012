% OSTREL  Pad or crop the first three dimensions of an array about its centre.
%   y = ostrel(data, xres, yres, zres)
%
%   Returns a new array of the class and complexity of data whose dimensions
%   1, 2 and 3 have the sizes xres, yres and zres: along each of these axes
%   data is cropped about its centre when the new size is smaller, and
%   surrounded by zeros when it is larger (zero-filling or truncating
%   k-space). Dimensions 4 and on are carried over unchanged. data itself is
%   not changed.
%
%   Inputs (all four must be passed; [] keeps a size)
%     data   numeric array of class single, double, uint32, int32, uint64 or
%            int64, real or complex, any number of dimensions, not sparse.
%     xres   real double scalar, or []: new size of dimension 1; [] keeps
%            size(data, 1).
%     yres   the same for dimension 2; [] keeps size(data, 2).
%     zres   the same for dimension 3; [] keeps size(data, 3) (1 for
%            two-dimensional data).
%     A size is truncated toward zero (10.9 gives 10) and must lie from 0 to
%     2147483647. Two-dimensional data gains a third dimension only for a
%     zres of 2 or more; a smaller zres (0 included) keeps its single plane.
%
%   Output
%     y      array of the class of data, complex exactly when data is
%            complex, of size [xres yres zres size(data)(4:end)]. It is made
%            even when no output is requested (then it goes to ans).
%
%   Centring
%     For an axis of n elements going to m, with d = abs(n - m): a crop keeps
%     elements ceil(d/2) + (1:m), a pad places the n elements at
%     ceil(d/2) + (1:n) and leaves the rest 0. An odd difference therefore
%     removes or adds one element more at the start than at the end; element
%     floor(n/2) + 1 lands at floor(m/2) + 1 when d is even.
%
%   Empty data
%     data with a first dimension of 0 (of any class) gives an empty real
%     single array of the size of data; the other inputs are not checked.
%
%   Threads
%     The volumes (dimensions 4 and on) are copied in parallel, in static
%     blocks over the OpenMP threads (their count comes from
%     OMP_NUM_THREADS); a single volume is copied by one thread.
%
%   Errors met most (the message follows "ostrel: "; the size inputs are
%   checked before the class of data)
%     "There must be at least 4 inputs."
%     "Too many input arguments."
%     "XRes must be of type double."        (likewise YRes, ZRes)
%     "XRes must not be sparse."            (likewise YRes, ZRes, Data)
%     "XRes must be real valued."
%     "XRes must be a scalar."              a vector or a 3-D array
%     "XRes must be a size from 0 to 2147483647."   NaN, Inf, negative
%     "Ostrel: Data type unsupported."      logical, int16, char, ...
%     "Out of memory."                      the output would not fit
%
%   Example
%     x = reshape(single(1:24), 4, 3, 2);
%     y = ostrel(x, 8, [], 1);
%     disp(size(y))                            % -> 8 3
%     disp(y(:, 1).')                          % -> 0 0 13 14 15 16 0 0
%     z = ostrel(int32(magic(4)), 2, 2, []);
%     disp(z(:).')                             % -> 11 7 10 6
%     disp(class(z))                           % -> int32
