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
## @deftypefn {} {} delete (@var{q})
## Destroy the native quantizer behind @var{q} (and behind every copy of the
## handle). Deleting twice is harmless; a deleted quantizer can no longer be
## used, and @code{morvik} refuses it. Octave deletes a quantizer by itself
## when the last handle to it goes.
## @seealso{quantum.quantizer}
## @end deftypefn

## This file holds the help of the method quantum.quantizer.delete: Octave's
## help looks a dotted name up as a package function first, and would
## otherwise find Octave's own function of the same name. A call of
## quantum.quantizer.delete (q) reaches the method, never this file.
function delete (q)
  delete (q);
endfunction
