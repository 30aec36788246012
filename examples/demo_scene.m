## sc = demo_scene (N, ncoils)
## The known object of the demo on an N x N grid (dimension 1 readout x,
## dimension 2 phase encoding y): the phantom magnitude P, the object's
## support (the whole head, ventricles included), a smooth phase, the complex
## image x = P .* exp(i phase) and the coil sensitivities of coil_maps on the
## same grid. Coordinates are fractions of the field of view, 0 at index N/2 + 1.
function sc = demo_scene (N, ncoils)
  sc.N = N;
  sc.ncoils = ncoils;
  sc.u = ((0:N-1)' - N / 2) / N;
  sc.v = ((0:N-1) - N / 2) / N;
  [P, sc.support] = shepp_logan (N);
  sc.P = max (P, 0);                      # 1 - 0.8 - 0.2 rounds a hair below 0
  sc.phase = object_phase (sc.u, sc.v);
  sc.x = sc.P .* exp (1i * sc.phase);
  sc.S = coil_maps (sc.u, sc.v, ncoils);
endfunction

## A slowly varying phase, as from field inhomogeneity: low order in u and v.
function ph = object_phase (u, v)
  ph = 2 * pi * (0.25 * u - 0.15 * v + 0.5 * (u .^ 2 + 0.6 * v .^ 2));
endfunction
