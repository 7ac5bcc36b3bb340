% -*- texinfo -*-
% @deftypefn {} {@var{r} =} range (@var{q})
% The finite ends of the format of the unit quantizer @var{q},
% @code{[lowest highest]}, as for any quantizer: see
% @code{help quantum.quantizer.range}.
% @seealso{quantum.unitquantizer}
% @end deftypefn

% This file holds the help of the inherited method range for
% quantum.unitquantizer (see +quantum/+quantizer/range.m for why).
function r = range (q)
  r = range (q);
end
