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

## e = rtlemitter (language): the emitter of the RTL writer for language,
## 'verilog' (verilogemitter) or 'vhdl' (vhdlemitter).
function e = rtlemitter (language)
  switch (language)
    case 'verilog'
      e = verilogemitter ();
    case 'vhdl'
      e = vhdlemitter ();
  endswitch
endfunction
