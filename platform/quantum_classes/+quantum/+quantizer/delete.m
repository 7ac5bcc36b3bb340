% -*- texinfo -*-
% @deftypefn {} {} delete (@var{q})
% Destroy the native quantizer behind @var{q} (and behind every copy of the
% handle). Deleting twice is harmless; a deleted quantizer can no longer be
% used, and @code{morvik} refuses it. Octave deletes a quantizer by itself
% when the last handle to it goes.
% @seealso{quantum.quantizer}
% @end deftypefn

% This file holds the help of the method quantum.quantizer.delete: Octave's
% help looks a dotted name up as a package function first, and would
% otherwise find Octave's own function of the same name. A call of
% quantum.quantizer.delete (q) reaches the method, never this file.
function delete (q)
  delete (q);
end
