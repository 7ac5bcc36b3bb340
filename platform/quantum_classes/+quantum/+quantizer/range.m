## Copyright (C) 2026 The morvik developers
##
## This program is free software: you can redistribute it and/or modify
## it under the terms of the GNU General Public License as published by
## the Free Software Foundation, either version 3 of the License, or
## (at your option) any later version.
##
## This program is distributed in the hope that it will be useful,
## but WITHOUT ANY WARRANTY; without even the implied warranty of
## MERCHANTABILITY or FITNESS FOR A PARTICULAR PURPOSE.  See the
## GNU General Public License for more details.
##
## You should have received a copy of the GNU General Public License
## along with this program; see the file COPYING.  If not, see
## <https://www.gnu.org/licenses/>.

## -*- texinfo -*-
## @deftypefn {} {@var{r} =} range (@var{q})
## The finite ends of the format of the quantizer @var{q},
## @code{[lowest highest]}: @code{[-2^(w-1) 2^(w-1)-1] * 2^-f} for fixed,
## @code{[0 2^w-1] * 2^-f} for ufixed, @code{[-realmax realmax]} for the float
## modes and @code{[-Inf Inf]} for none.
##
## Example:
## @example
## @group
## range (quantum.quantizer ("fixed", [8 4]))   # [-8 7.9375]
## @end group
## @end example
## @seealso{quantum.quantizer, realmax, realmin}
## @end deftypefn

## This file holds the help of the method quantum.quantizer.range: Octave's
## help looks a dotted name up as a package function first, and would
## otherwise find the statistics function of the same name. A call of
## quantum.quantizer.range (q) reaches the method, never this file.
function r = range (q)
  r = range (q);
endfunction
