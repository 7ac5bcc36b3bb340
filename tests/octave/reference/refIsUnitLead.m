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
## @deftypefn {} {@var{unit} =} refIsUnitLead (@var{a0}, @var{qc})
## True when the real leading coefficient @var{a0} lies strictly within
## twice @code{eps (@var{qc})} of one, so that the filter treats it as
## exactly one and divides by nothing.  Both bounds are strict.
## @end deftypefn

function unit = refIsUnitLead (a0, qc)
  tol = 2 * eps (qc);
  unit = (1 - tol) < a0 && a0 < (1 + tol);
endfunction
