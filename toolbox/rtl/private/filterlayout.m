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

## layout = filterlayout (sections, g, qg): the filter the RTL generators
## write, as they take it from their arguments or from a filter object:
## layout.sections, one element per section in signal order, with fields
## b and a (the coefficients), quantizers (a cell of the six role
## quantizers: qcoef, qaux1, qaux2, qmult, qprod, qsum) and output (the
## quantizer of the section's output, [] for none); layout.g, the L+1
## scale values (before each section, then after the last; NaN for none),
## and layout.qg, their quantizers ([] for none). g and qg may be empty
## for no scale values.
function layout = filterlayout (sections, g, qg)
  L = numel (sections);
  layout.sections = sections;
  layout.g = NaN (1, L + 1);
  layout.qg = cell (1, L + 1);
  layout.g(1:numel (g)) = g;
  layout.qg(1:numel (qg)) = qg;
endfunction
