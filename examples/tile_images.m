## T = tile_images (X, ncols)
## The images X(:, :, 1, k) side by side, ncols per row (empty tiles are 0).
function T = tile_images (X, ncols)
  [nr, nc, ~, n] = size (X);
  nrows = ceil (n / ncols);
  T = zeros (nr * nrows, nc * ncols, class (X));
  for k = 1:n
    r = floor ((k - 1) / ncols);
    c = mod (k - 1, ncols);
    T(r * nr + (1:nr), c * nc + (1:nc)) = X(:, :, 1, k);
  endfor
endfunction
