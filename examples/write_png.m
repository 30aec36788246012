## write_png (filename, img, top)
## Writes the magnitude of img as an 8-bit grey PNG, 0 black and top (or more)
## white.
function write_png (filename, img, top)
  imwrite (uint8 (255 * min (abs (double (img)) / top, 1)), filename);
endfunction
