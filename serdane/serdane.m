% SERDANE  Corrects point coordinates for gradient nonlinearity.
%   [xc, yc, zc] = serdane(x, y, z)
%   [xc, yc, zc] = serdane(x, y, z, params)
%
%   Maps every point (x(k), y(k), z(k)) through a spherical-harmonic model of
%   the gradient fields. With r, theta, phi the point's radius, polar angle
%   (from +z) and azimuth, and P the associated Legendre functions without
%   the (-1)^m phase factor:
%     xc = r0 / cx(1,1) * sum cx(l,m) (r/r0)^l P_l^m(cos theta) cos(m phi)
%     yc = r0 / sy(1,1) * sum sy(l,m) (r/r0)^l P_l^m(cos theta) sin(m phi)
%     zc = r0 / cz(1)   * sum cz(l)   (r/r0)^l P_l(cos theta)
%   over degrees l = 1..13 and orders m = 1..min(l, 11) for x and y, and
%   l = 1..16 for z. The degree-1 terms give the point itself, so each
%   coordinate moves by its higher-degree terms. Where |cos theta| < 0.9 the
%   Legendre values come from a table of 10000 samples of cos theta (the
%   sample at or just below it); nearer the poles they are exact.
%
%   Inputs
%     x, y, z  single, real, vectors of one shape, 1 x n or n x 1 (n may
%              be 0, but 0 x 0 is refused), in the units of r0.
%     params   single, real, 1 x 354 or 354 x 1: a model in place of the
%              built-in one (r0 = 330), for this call only; a later call
%              without it uses the built-in model again. Positions:
%                  1          r0
%                  2 + 12l+m  sy(l,m), l = 0..13, m = 0..11 (sine, y)
%                170 + 12l+m  cx(l,m), likewise (cosine, x)
%                338 + l      cz(l), l = 0..16 (z)
%              Entries outside the sums above have no effect. A zero
%              cx(1,1), sy(1,1) or cz(1) gives Inf or NaN results.
%   params is omitted by leaving it off; [] counts as given and is refused.
%
%   Outputs
%     xc, yc, zc  single, real, the shapes of x, y and z. Up to three
%                 outputs may be requested.
%
%   Runs on one thread. NaN coordinates give NaN.
%
%   Common errors (prefixed "serdane: ")
%     "There must be at least 3 inputs."
%     "x must be of type single."
%     "x must be real valued."
%     "The input coordinates x,y,z must have the same size."
%     "The input coordinates must be 1 dimensional vector."
%     "the correction parameter must be of type single."
%     "The correction parameter must be 1 dimensional vector with 354
%      elements."
%
%   Example
%     x = single([0 0 50]);
%     y = single([0 0 0]);
%     z = single([0 100 0]);
%     [xc, yc, zc] = serdane(x, y, z);
%     disp(size(zc))                   % -> 1 3
%     disp([xc(1) yc(1) zc(1)])        % -> 0 0 0
%     disp(round(1000 * zc(2)))        % -> 99888
%     disp(round(1000 * xc(3)))        % -> 50034
%     p = zeros(1, 354, 'single');
%     p([1 15 183 339]) = [330 3300 3300 3300];   % degree 1 only
%     [~, ~, zp] = serdane(x, y, z, p);
%     disp(zp(2))                      % -> 100
%     [~, ~, zb] = serdane(x, y, z);
%     disp(isequal(zb, zc))            % -> 1
