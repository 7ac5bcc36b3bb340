% -*- texinfo -*-
% @deftypefn {} {} delete (@var{q})
% Destroy the native quantizer behind the unit quantizer @var{q}, as for any
% quantizer: see @code{help quantum.quantizer.delete}.
% @seealso{quantum.unitquantizer}
% @end deftypefn

% This file holds the help of the inherited method delete for
% quantum.unitquantizer (see +quantum/+quantizer/delete.m for why).
function delete (q)
  delete (q);
end
