## F = radial_nudft (X, kx, ky)
## Exact discrete Fourier transform of the images X (N x N x 1 x ncoils, origin
## at index N/2 + 1) at the k-space positions (kx, ky), in cycles per field of
## view, with the sign and origin of centred_fft2. F is numel(kx) x ncoils.
function F = radial_nudft (X, kx, ky)
  block = 4096;
  [N, ~, ~, nc] = size (X);
  pos = single ((0:N-1)' - N / 2);
  ## rows (a, c): pixel row a of coil c
  Xs = reshape (permute (single (X), [1 4 2 3]), N * nc, N);
  M = numel (kx);
  F = complex (zeros (M, nc, "single"));
  for first = 1:block:M
    j = first:min (M, first + block - 1);
    Ey = exp (-2i * pi / N * pos * single (ky(j)(:))');
    Ex = exp (-2i * pi / N * pos * single (kx(j)(:))');
    G = reshape (Xs * Ey, N, nc, numel (j));
    F(j, :) = squeeze (sum (reshape (Ex, N, 1, numel (j)) .* G, 1)).';
  endfor
endfunction
