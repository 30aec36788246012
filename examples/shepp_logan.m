## [P, head] = shepp_logan (N)
## The modified Shepp-Logan head phantom (the high-contrast intensities) on an
## N x N grid: x from -1 to 1 across the columns, y from 1 down to -1 along the
## rows. P sums the intensities of the ten ellipses covering each pixel centre;
## head is the logical mask of the outer ellipse, the whole object.
function [P, head] = shepp_logan (N)
  ## intensity, semi-axes a and b, centre x0 and y0, angle in degrees
  ellipses = [ 1.0  0.69   0.92    0      0      0
              -0.8  0.6624 0.874   0     -0.0184 0
              -0.2  0.11   0.31    0.22   0     -18
              -0.2  0.16   0.41   -0.22   0      18
               0.1  0.21   0.25    0      0.35   0
               0.1  0.046  0.046   0      0.1    0
               0.1  0.046  0.046   0     -0.1    0
               0.1  0.046  0.023  -0.08  -0.605  0
               0.1  0.023  0.023   0     -0.606  0
               0.1  0.023  0.046   0.06  -0.605  0];
  t = linspace (-1, 1, N);
  [x, y] = meshgrid (t, -t);
  P = zeros (N);
  for k = 1:rows (ellipses)
    [A, a, b, x0, y0, phi] = num2cell (ellipses(k, :)){:};
    c = cosd (phi);
    s = sind (phi);
    inside = (((x - x0) * c + (y - y0) * s) / a) .^ 2 ...
             + (((y - y0) * c - (x - x0) * s) / b) .^ 2 <= 1;
    P(inside) += A;
    if (k == 1)
      head = inside;
    endif
  endfor
endfunction
