## kavrin: SENSE unfolding. The round trips fold a known complex image with
## known smooth sensitivities the centred way (output row r lands on folded row
## mod(r - ceil((N - n) / 2), n), written here with circshift and reshape) and
## unfold it again; the regularised and R = 1 cases are checked against
## per-pixel solves written with Octave's own matrix algebra.

%!shared mksens, mkimg, foldy, foldz, relerr, hermitian
%! ## Smooth coil maps, coil 1 with a phase inside (-pi/2, pi/2) so its real
%! ## part never vanishes.
%! mksens = @(nx, ny, nz, nc) (1.5 + cos (0.3 * (0:nx-1)' + 0.9 * reshape (1:nc, 1, 1, 1, []) .* (0:ny-1) / ny ...
%!                                + 1.3 * reshape (1:nc, 1, 1, 1, []).^2 .* reshape (0:nz-1, 1, 1, []) / nz)) ...
%!   .* exp (1i * (0.04 * reshape (1:nc, 1, 1, 1, []) .* (0:nx-1)' - 0.02 * (0:ny-1) ...
%!                 + (reshape (1:nc, 1, 1, 1, []) - 1) .* (0.3 + 0.8 * reshape (0:nz-1, 1, 1, []) / nz)));
%! mkimg = @(nx, ny, nz) (1 + (0:nx-1)' + 2 * (0:ny-1) + reshape (0:nz-1, 1, 1, [])) ...
%!   .* exp (1i * (0.07 * (0:nx-1)' .* (0:ny-1) + 0.3 * reshape (0:nz-1, 1, 1, [])));
%! foldy = @(W, n) reshape (sum (reshape (circshift (W, -ceil ((size (W, 2) - n) / 2), 2), ...
%!   [size(W, 1), n, size(W, 2) / n, numel(W) / size(W, 1) / size(W, 2)]), 3), [size(W, 1), n, size(W)(3:end)]);
%! foldz = @(W, n) permute (foldy (permute (W, [1 3 2 4:ndims(W)]), n), [1 3 2 4:ndims(W)]);
%! relerr = @(a, b) norm (double (a(:)) - double (b(:))) / norm (double (b(:)));
%! hermitian = @(A) A * A' + size (A, 1) * eye (size (A, 1));

## R = 2 along y: identity noise (two inputs), then a non-identity correlation.
%!test
%! nx = 16; oy = 32; c1 = 16; nc = 4;
%! S = single (mksens (nx, oy, 1, nc));
%! img = mkimg (nx, oy, 1);
%! coil = single (foldy (double (S) .* img, c1));
%! out = kavrin (coil, S);
%! assert (class (out), "single");
%! assert (size (out), [nx oy]);
%! assert (relerr (out, img) < 1e-5);
%! rand ("seed", 3);
%! psi = single (hermitian (rand (nc) + 1i * rand (nc)));
%! assert (relerr (kavrin (coil, S, psi), img) < 1e-5);
%! assert (relerr (kavrin (coil, S, psi, [nx oy 1]), img) < 1e-5);

## R = 2 along y and along z at once: four aliases per folded pixel.
%!test
%! nx = 6; oy = 8; oz = 4; c1 = 4; c2 = 2; nc = 6;
%! S = single (mksens (nx, oy, oz, nc));
%! img = mkimg (nx, oy, oz);
%! coil = single (foldz (foldy (double (S) .* img, c1), c2));
%! assert (size (coil), [nx c1 c2 nc]);
%! out = kavrin (coil, S);
%! assert (size (out), [nx oy oz]);
%! assert (relerr (out, img) < 1e-5);
%! rand ("seed", 4);
%! psi = single (hermitian (rand (nc) + 1i * rand (nc)));
%! assert (relerr (kavrin (coil, S, psi, [nx oy oz]), img) < 1e-5);

## Maps at half the output resolution along y: the factors are solved on the
## folded half-resolution grid and interpolated back, held on the near side of
## the wrap of the field of view. Not exact, but close everywhere (interpolating
## across the wrap gives errors of several times the pixel value there).
%!test
%! nx = 16; oy = 64; c1 = 32; nc = 4; s1 = 32;
%! f = @(x, y, k) (1.5 + cos (0.2 * x + 0.9 * k .* y / oy)) .* exp (1i * (0.04 * k .* x - 0.02 * y + 0.3 * (k - 1)));
%! K = reshape (1:nc, 1, 1, 1, []);
%! half = single (f ((0:nx-1)', (0:s1-1) * (oy - 1) / (s1 - 1), K));
%! img = (1 + (0:nx-1)' + 0.5 * (0:oy-1)) .* exp (0.05i * (0:nx-1)' .* (0:oy-1));
%! coil = single (foldy (f ((0:nx-1)', 0:oy-1, K) .* img, c1));
%! out = kavrin (coil, half, single (eye (nc)), [nx oy 1]);
%! assert (relerr (out, img) < 0.05);
%! assert (max (abs (double (out(:)) - img(:)) ./ abs (img(:))) < 1);

## R = 1: each pixel is its own noise-weighted coil combination.
%!test
%! rand ("seed", 5);
%! nx = 5; ny = 6; nz = 2; nc = 3;
%! S = single (mksens (nx, ny, nz, nc));
%! coil = single (rand (nx, ny, nz, nc) + 1i * rand (nx, ny, nz, nc));
%! psi = hermitian (rand (nc) + 1i * rand (nc));
%! out = kavrin (coil, S, single (psi));
%! want = zeros (nx, ny, nz);
%! for x = 1:nx
%!   for y = 1:ny
%!     for z = 1:nz
%!       s = double (squeeze (S(x, y, z, :)));
%!       v = double (squeeze (coil(x, y, z, :)));
%!       want(x, y, z) = ((s' / psi * s) \ (s' / psi)) * v;
%!     endfor
%!   endfor
%! endfor
%! assert (relerr (out, want) < 1e-5);

## Several locations, and images along dimensions 5 and 9, each unfolded with
## the maps of its own location into its own output slice.
%!test
%! nx = 8; oy = 16; c1 = 8; nc = 4; nloc = 2; n4 = 3; n8 = 2;
%! S = zeros (nx, oy, 1, nc, 1, 1, 1, nloc, "single");
%! coil = zeros (nx, c1, 1, nc, n4, 1, 1, nloc, n8, "single");
%! want = zeros (nx, oy, 1, 1, n4, 1, 1, nloc, n8);
%! for l = 1:nloc
%!   S(:, :, 1, :, 1, 1, 1, l) = single (mksens (nx, oy, 1, nc) .* exp (0.4i * l) * l);
%!   for i = 1:n4
%!     for j = 1:n8
%!       img = mkimg (nx, oy, 1) * (i + 10 * j) .* exp (1i * l);
%!       want(:, :, 1, 1, i, 1, 1, l, j) = img;
%!       coil(:, :, 1, :, i, 1, 1, l, j) = single (foldy (double (S(:, :, 1, :, 1, 1, 1, l)) .* img, c1));
%!     endfor
%!   endfor
%! endfor
%! out = kavrin (coil, S);
%! assert (size (out), size (want));
%! for l = 1:nloc
%!   for i = 1:n4
%!     for j = 1:n8
%!       assert (relerr (out(:, :, 1, 1, i, 1, 1, l, j), want(:, :, 1, 1, i, 1, 1, l, j)) < 1e-5);
%!     endfor
%!   endfor
%! endfor

## Regularisation against a per-pixel solve (S' Psi^-1 S + D) u = S' Psi^-1 v,
## D = diag (1 / (beta^2 rho)), rho = ((rms_coil / rms_ref) / lambda)^2 / R.
%!test
%! rand ("seed", 6);
%! nx = 6; oy = 8; c1 = 4; nc = 3; R = oy / c1;
%! S = single (mksens (nx, oy, 1, nc));
%! img = mkimg (nx, oy, 1);
%! coil = single (foldy (double (S) .* img, c1) + 0.3 * (rand (nx, c1, 1, nc) - 0.5));
%! ref = single (rand (5, 7, 1, nc) + 1i * rand (5, 7, 1, nc));
%! body = single ((0.2 + rand (nx, oy)) .* exp (1i * rand (nx, oy)));
%! psi = hermitian (rand (nc) + 1i * rand (nc));
%! rms = @(a) sqrt (mean (abs (double (a(:))) .^ 2));
%! shift = ceil ((oy - c1) / 2);
%! for lambda = [0.7 3]
%!   rho = ((rms (coil) / rms (ref)) / lambda) ^ 2 / R;
%!   want = zeros (nx, oy);
%!   for x = 1:nx
%!     for i = 0:c1-1
%!       rows = find (mod ((0:oy-1) - shift, c1) == i);
%!       A = double (squeeze (S(x, rows, 1, :))).';
%!       D = diag (1 ./ (abs (double (body(x, rows))) .^ 2 * rho));
%!       v = double (squeeze (coil(x, i+1, 1, :)));
%!       want(x, rows) = (A' / psi * A + D) \ (A' / psi * v);
%!     endfor
%!   endfor
%!   out = kavrin (coil, S, single (psi), [nx oy 1], ref, body, lambda);
%!   assert (relerr (out, want) < 2e-5);
%! endfor

## The prior fades as lambda falls; as lambda grows it shrinks most the aliases
## whose body-coil magnitude is small.
%!test
%! nx = 8; oy = 16; c1 = 8; nc = 4;
%! S = single (mksens (nx, oy, 1, nc));
%! img = mkimg (nx, oy, 1);
%! coil = single (foldy (double (S) .* img, c1));
%! ref = coil;
%! body = single ([0.1 * ones(nx, c1), 3 * ones(nx, c1)]);
%! plain = kavrin (coil, S);
%! I = single (eye (nc));
%! dist = arrayfun (@(lambda) relerr (kavrin (coil, S, I, [nx oy 1], ref, body, lambda), plain), [1e-5 1e-2 1 100]);
%! assert (dist(1) < 1e-5);
%! assert (all (diff (dist) > 0));
%! ## Rows 1 to c1 (body magnitude 0.1) alias with rows c1 + 1 to 2 c1 (magnitude 3).
%! gain = abs (double (kavrin (coil, S, I, [nx oy 1], ref, body, 3))) ./ abs (img);
%! assert (all (gain(:, 1:c1)(:) < 0.1 * gain(:, c1+1:end)(:)));

## Storage variants give identical results: real maps or noise and complex ones
## with zero imaginary parts, no noise and an explicit identity, optional inputs
## left empty, resolution given in the ways the caller may give it.
%!test
%! nx = 8; oy = 16; c1 = 8; nc = 3;
%! S = single (abs (mksens (nx, oy, 1, nc)));
%! coil = single (foldy (double (S) .* mkimg (nx, oy, 1), c1));
%! base = kavrin (coil, S);
%! assert (isequal (kavrin (coil, complex (S, zeros (size (S), "single"))), base));
%! assert (isequal (kavrin (coil, S, single (eye (nc))), base));
%! psi = single (hermitian (reshape (1:nc^2, nc, nc) / 10));
%! assert (isequal (kavrin (coil, S, complex (psi, zeros (nc, "single"))), kavrin (coil, S, psi)));
%! assert (isequal (kavrin (coil, S, single (eye (nc)), [nx oy 1], [], single (ones (nx, oy))), base));
%! assert (isequal (kavrin (coil, S, single (eye (nc)), [nx + 0.9, oy, 1.5]), base));
%! assert (isequal (kavrin (coil, S, single (eye (nc)), [nx 9 9 9 9; oy 9 9 9 9; 1 9 9 9 9]), base));
%! assert (isequal (kavrin (coil, S, single (eye (nc)), [nx; oy; 1]), base));
%! ref = coil;
%! body = single (ones (nx, oy));
%! I = single (eye (nc));
%! assert (isequal (kavrin (coil, S, I, [nx oy 1], ref, body, []), kavrin (coil, S, I, [nx oy 1], ref, body, 10)));
%! assert (! isequal (kavrin (coil, S, I, [nx oy 1], ref, body, 2), base));

## A folded pixel whose coil-1 maps have no real part at any of its aliases is
## left 0; the rest unfolds as before.
%!test
%! nx = 8; oy = 16; c1 = 8; nc = 4;
%! S = single (mksens (nx, oy, 1, nc));
%! img = mkimg (nx, oy, 1);
%! rows = [3 11];
%! S(5, rows, 1, 1) = 1i;
%! coil = single (foldy (double (S) .* img, c1));
%! out = kavrin (coil, S);
%! assert (out(5, rows), single ([0 0]));
%! keep = true (nx, oy);
%! keep(5, rows) = false;
%! assert (relerr (out(keep), img(keep)) < 1e-5);

## Output sizes: wider than the coil images leaves the extra columns 0; narrower
## wraps columns into the next rows until a write would pass the end.
%!test
%! nx = 8; oy = 16; c1 = 8; nc = 3;
%! S = single (mksens (nx, oy, 1, nc));
%! coil = single (foldy (double (S) .* mkimg (nx, oy, 1), c1));
%! wide = kavrin (coil, S, single (eye (nc)), [nx + 4, oy, 1]);
%! assert (size (wide), [nx + 4, oy]);
%! assert (wide(1:nx, :), kavrin (coil, S));
%! assert (all (wide(nx+1:end, :)(:) == 0));
%!error < Index exceeds matrix dimension> kavrin (single (ones (8, 8, 1, 2)), single (ones (8, 16, 1, 2)), single (eye (2)), [4 16 1])

## No location: an empty output of the coil images' shape.
%!test
%! out = kavrin (zeros (4, 4, 1, 2, 1, 1, 1, 0, "single"), zeros (4, 8, 1, 2, 1, 1, 1, 0, "single"), single (eye (2)), [4 8 1]);
%! assert (size (out), [4 8 1 1 1 1 1 0]);

## A single coil given as a 2-D or 3-D array: at R = 1 the image is coil / map.
%!test
%! S = single (mksens (4, 8, 2, 1));
%! coil = single (mkimg (4, 8, 2) .* double (S));
%! assert (relerr (kavrin (coil(:, :, 1), S(:, :, 1)), mkimg (4, 8, 1)) < 1e-6);
%! assert (relerr (kavrin (coil, S), mkimg (4, 8, 2)) < 1e-6);

## The fixed checks, in their order.
%!error <There must be at least 2 inputs\.> kavrin (single (1))
%!error <Too many input arguments\.> kavrin (1, 2, 3, 4, 5, 6, 7, 8)
%!error <The number of coils in the sensitivity and coil data is different> kavrin (single (ones (4, 4, 1, 2)), single (ones (4, 8, 1, 3)))
%!error <The number of coils in the sensitivity and coil data is different> kavrin (ones (4, 4, 1, 2), ones (4, 8, 1, 3))
%!error <The number of locations in the sensitivity and coil data is different> kavrin (single (ones (4, 4, 1, 2, 1, 1, 1, 2)), single (ones (4, 8, 1, 2)))
%!error <The number of locations in the sensitivity and coil data is different> kavrin (single (ones (4, 4, 1, 2, 1, 1, 1, 2)), single (ones (4, 8, 1, 2, 1, 1, 1, 3)))
%!error <The number of coils in the coil data and the reference coil data is different> kavrin (single (ones (4, 4, 1, 2)), single (ones (4, 8, 1, 2)), single (eye (2)), [4 8 1], single (ones (4, 4, 1, 3)), single (1))
%!error <The number of coils in the sensitivity and the noise covariance is different> kavrin (single (ones (4, 4, 1, 2)), single (ones (4, 8, 1, 2)), [])
%!error <The number of coils in the sensitivity and the noise covariance is different> kavrin (single (ones (4, 4, 1, 2)), single (ones (4, 8, 1, 2)), single (ones (2, 3)))
%!error <The resolution must be a vector with 3 elements> kavrin (single (ones (4, 4, 1, 2)), single (ones (4, 8, 1, 2)), single (eye (2)), [])
%!error <The resolution must be a vector with 3 elements> kavrin (single (ones (4, 4, 1, 2)), single (ones (4, 8, 1, 2)), single (eye (2)), [4 8])
%!error <The resolution must be a vector with 3 elements> kavrin (single (ones (4, 4, 1, 2)), single (ones (4, 8, 1, 2)), single (eye (2)), ones (3, 3, 2))
%!error <The coil images must be of type single\.> kavrin (ones (4, 4, 1, 2), single (ones (4, 8, 1, 2)), single (eye (2)), [4 8 1])
%!error <The sensitivity images must be of type single\.> kavrin (single (ones (4, 4, 1, 2)), ones (4, 8, 1, 2))
%!error <The Noise correlation must be of type single> kavrin (single (ones (4, 4, 1, 2)), single (ones (4, 8, 1, 2)), eye (2))
%!error <The resolution vector must be of type double> kavrin (single (ones (4, 4, 1, 2)), single (ones (4, 8, 1, 2)), single (eye (2)), single ([4 8 1]))
%!error <The ref coil data must be of type single> kavrin (single (ones (4, 4, 1, 2)), single (ones (4, 8, 1, 2)), single (eye (2)), [4 8 1], ones (4, 4, 1, 2))
%!error <The ref body data must be of type single> kavrin (single (ones (4, 4, 1, 2)), single (ones (4, 8, 1, 2)), single (eye (2)), [4 8 1], single (ones (4, 4, 1, 2)), ones (4, 8))
%!error <The ref body data must be of type single> kavrin (single (ones (4, 4, 1, 2)), single (ones (4, 8, 1, 2)), single (eye (2)), [4 8 1], [], ones (4, 8))
%!error <The regularisation strength> kavrin (single (ones (4, 4, 1, 2)), single (ones (4, 8, 1, 2)), single (eye (2)), [4 8 1], single (ones (4, 4, 1, 2)), single (ones (4, 8)), single (1))
%!error <If reference coil data is passed then also the bodycoil must be given as input> kavrin (single (ones (4, 4, 1, 2)), single (ones (4, 8, 1, 2)), single (eye (2)), [4 8 1], single (ones (4, 4, 1, 2)))
%!error <If reference coil data is passed then also the bodycoil must be given as input> kavrin (single (ones (4, 4, 1, 2)), single (ones (4, 8, 1, 2)), single (eye (2)), [4 8 1], [])

## Accepted shapes around the location check.
%!test
%! out = kavrin (single (ones (4, 4, 1, 2, 1, 1, 1, 1, 2)), single (ones (4, 8, 1, 2)));
%! assert (size (out), [4 8 1 1 1 1 1 1 2]);
%! out = kavrin (single (ones (4, 4, 1, 2, 1, 1, 1, 3)), single (ones (4, 8, 1, 2, 1, 1, 1, 3)));
%! assert (size (out), [4 8 1 1 1 1 1 3]);

## Inputs the reconstruction could not address safely.
%!error <The resolution vector must hold 3 values\.> kavrin (single (ones (4, 4, 1, 2)), single (ones (4, 8, 1, 2)), single (eye (2)), zeros (3, 0))
%!error <The resolution vector must not be sparse\.> kavrin (single (ones (4, 4, 1, 2)), single (ones (4, 8, 1, 2)), single (eye (2)), sparse ([4; 8; 1]))
%!test
%! for res = {[0 8 1], [4 -3 1], [4 8 0.5], [4 8 2^31], [NaN 8 1], [4 Inf 1]}
%!   try
%!     kavrin (single (ones (4, 4, 1, 2)), single (ones (4, 8, 1, 2)), single (eye (2)), res{1});
%!     error ("accepted");
%!   catch err
%!     assert (err.message, "kavrin: The output size must be from 1 to 2147483647 along x, y and z.");
%!   end_try_catch
%! endfor
%!error <The output size must be from 1 to 2147483647 along x, y and z\.> kavrin (single (ones (4, 4, 1, 2)), single (ones (0, 8, 1, 2)))
%!error <The sensitivity images must have size 1 along dimensions 5 to 7\.> kavrin (single (ones (4, 4, 1, 2)), single (ones (4, 8, 1, 2, 2)))
%!error <The sensitivity images hold fewer locations than the coil images\.> kavrin (single (ones (4, 4, 1, 2)), zeros (4, 8, 1, 2, 1, 1, 1, 0, "single"), single (eye (2)), [4 8 1])
%!error <The sensitivity images must not be empty\.> kavrin (single (ones (4, 4, 1, 2)), zeros (4, 0, 1, 2, "single"), single (eye (2)), [4 8 1])
%!error <The ref body data must hold one volume per location\.> kavrin (single (ones (4, 4, 1, 2, 1, 1, 1, 2)), single (ones (4, 8, 1, 2, 1, 1, 1, 2)), single (eye (2)), [4 8 1], single (ones (4, 4, 1, 2)), single (ones (4, 8)))
%!error <The output size and sensitivity images need too many unfolding factors\.> kavrin (single (1), single (1), single (1), [1 2^31-1 1])
%!error <The sensitivity images must not be empty\.> kavrin (single (ones (4, 4, 1, 2)), zeros (4, 8, 1, 2, 1, 1, 1, 1, 0, "single"))
%!error <The Noise correlation must not be empty\.> kavrin (single (ones (4, 4, 1, 2)), single (ones (4, 8, 1, 2)), zeros (2, 2, 0, "single"))
%!error <The ref coil data must not be empty\.> kavrin (single (ones (4, 4, 1, 2)), single (ones (4, 8, 1, 2)), single (eye (2)), [4 8 1], zeros (4, 4, 1, 2, 0, "single"), single (ones (4, 8)))

## A lambda without elements is the default, as an empty one is.
%!test
%! coil = single (ones (4, 4, 1, 2) + 1i * reshape (1:32, 4, 4, 1, 2));
%! args = {coil, single(ones(4, 8, 1, 2) + 0.5i), single(eye(2)), [4 8 1], single(ones(4, 4, 1, 2)), single(1 + ones(4, 8))};
%! assert (isequal (kavrin (args{:}, zeros (1, 0)), kavrin (args{:}, 10)));
%! assert (! isequal (kavrin (args{:}, 2), kavrin (args{:}, 10)));
