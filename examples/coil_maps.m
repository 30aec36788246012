## S = coil_maps (u, v, ncoils)
## Smooth complex sensitivities of ncoils surface coils spaced evenly on a ring
## around the field of view, evaluated at the column u (dimension 1) and the row
## v (dimension 2) of coordinates in fractions of the field of view.
## S is numel(u) x numel(v) x 1 x ncoils.
function S = coil_maps (u, v, ncoils)
  ring = 0.65;
  width = 0.32;
  S = complex (zeros (numel (u), numel (v), 1, ncoils));
  for c = 1:ncoils
    t = 2 * pi * (c - 1) / ncoils;
    d2 = (u - ring * cos (t)) .^ 2 + (v - ring * sin (t)) .^ 2;
    ph = t + pi * (u * sin (t) - v * cos (t));
    S(:, :, 1, c) = exp (-d2 / (2 * width ^ 2)) .* exp (1i * ph);
  endfor
endfunction
