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

## s = integertext (v): the integer v, a double of any magnitude, in
## decimal digits, exactly: sprintf's %d holds only what fits 64 bits. A
## double beyond 2^53 is an odd integer below 2^53 times a power of two,
## whose digits are doubled that many times.
function s = integertext (v)
  if (abs (v) < 2^53)
    s = sprintf ('%d', v);
    return;
  endif
  [~, e] = log2 (abs (v));
  shift = e - 53;
  digits = sprintf ('%d', abs (v) / 2^shift) - '0';
  for k = 1:shift
    digits = 2 * digits;
    carry = floor (digits / 10);
    digits = [0, mod(digits, 10)] + [carry, 0];
    if (digits(1) == 0)
      digits(1) = [];
    endif
  endfor
  s = [ifelse(v < 0, '-', '') char(digits + '0')];
endfunction
