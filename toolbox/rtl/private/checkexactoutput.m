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

## checkexactoutput (fn, fmt, why): refuses, for function fn, a format of
## more than 53 bits for a value whose expected codes pass through the
## model's doubles (why says where), which hold every code of up to 53 bits
## exactly: the bench would expect double-rounded values and fail on
## correct hardware. The refusal stays until the model gives exact codes.
function checkexactoutput (fn, fmt, why)
  if (fmt.w > 53)
    error (['%s: the %s format has %d bits, but %s, exact only up to 53 bits: refused until ' ...
            'the model gives exact codes'], fn, fmt.role, fmt.w, why);
  endif
endfunction
