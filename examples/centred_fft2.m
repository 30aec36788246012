## K = centred_fft2 (X)
## 2-D DFT over the first two dimensions with the origin at index floor(n/2) + 1
## of each axis, in image and in k-space (k = 0 at the centre line).
function K = centred_fft2 (X)
  K = fftshift (fftshift (fft (fft (ifftshift (ifftshift (X, 1), 2), [], 1), [], 2), 1), 2);
endfunction
