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
## The finite ends of the format of the unit quantizer @var{q},
## @code{[lowest highest]}, as for any quantizer: see
## @code{help quantum.quantizer.range}.
## @seealso{quantum.unitquantizer}
## @end deftypefn

## This file holds the help of the inherited method range for
## quantum.unitquantizer (see +quantum/+quantizer/range.m for why).
function r = range (q)
  r = range (q);
endfunction
