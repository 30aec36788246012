## X = centred_ifft2 (K)
## Inverse of centred_fft2 over the first two dimensions.
function X = centred_ifft2 (K)
  X = fftshift (fftshift (ifft (ifft (ifftshift (ifftshift (K, 1), 2), [], 1), [], 2), 1), 2);
endfunction
