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

## e = vhdlemitter (): the VHDL-2008 emitter of the RTL writer (writertl),
## the fields of verilogemitter for VHDL with numeric_std: one entity and
## architecture per circuit (<name>.vhd), the bench <name>_tb.vhd, and the
## list of sources <name>.vhd.f in analysis order.
function e = vhdlemitter ()
  e.module = @(dp, comment) rtlmodule (dp, comment, vhdlmodule ());
  e.bench = @vhdlbench;
  e.fileExtension = '.vhd';
  e.sourceList = @(files) [strjoin(files, "\n") "\n"];
  e.listExtension = '.vhd.f';
  e.comment = '--';
endfunction
