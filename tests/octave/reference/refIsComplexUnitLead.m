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
## @deftypefn {} {@var{unit} =} refIsComplexUnitLead (@var{d}, @var{qc})
## The unit-lead test for a complex leading coefficient @var{d} =
## @code{[re im]}: the imaginary part must be exactly zero (no tolerance),
## then the real part is tested like @code{refIsUnitLead}.
## @end deftypefn

function unit = refIsComplexUnitLead (d, qc)
  unit = d(2) == 0 && refIsUnitLead (d(1), qc);
endfunction
