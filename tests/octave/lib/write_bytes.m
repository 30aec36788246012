## f = write_bytes (bytes)
## Writes bytes (any uint8 array, in column order) to a new temporary file and
## returns its name.
function f = write_bytes (bytes)
  f = [tempname() ".lab"];
  fid = fopen (f, "wb");
  fwrite (fid, bytes(:), "uint8");
  fclose (fid);
endfunction
