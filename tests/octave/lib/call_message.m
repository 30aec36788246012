## [MSG, OUT1, ...] = call_message (F, NOUT)
## Calls F () for NOUT outputs (by default as many as are asked for after MSG).
## MSG is "" when the call returned, else its error message ("(an error without
## a message)" for an empty one); the outputs follow, [] after an error.
function [msg, varargout] = call_message (f, nout)
  if (nargin < 2)
    nout = max (nargout - 1, 0);
  endif
  msg = "";
  out = cell (1, nout);
  try
    [out{:}] = f ();
  catch err
    msg = err.message;
    if (isempty (msg))
      msg = "(an error without a message)";
    endif
  end_try_catch
  varargout = out(1:max (nargout - 1, 0));
endfunction
