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

## lines = coefficientportline (cfmt): the header line that says the
## coefficients are inputs of the format cfmt, or none when cfmt is empty.
function lines = coefficientportline (cfmt)
  if (isempty (cfmt))
    lines = {};
  else
    lines = {sprintf('Coefficients: inputs b0, b1, ..., a1, ... of %s [%d %d] (the values above are the bench''s).', ...
                     ifelse (cfmt.uns, 'ufixed', 'fixed'), cfmt.w, cfmt.f)};
  endif
endfunction
