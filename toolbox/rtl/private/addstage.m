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

## [dp, v] = addstage (dp, name, u): appends to the circuit dp a register
## stage named name on the value u, and returns the registered value v. A
## stage is the operation 'stage' (args {u}): at each rising edge of clk it
## takes in u, the valid signal and every overflow flag gathered so far
## (each flag for the sample it belongs to); rst clears it. What follows
## it reads v, the stage's valid and its flags, one clock later: dp.latency
## counts the stages.
function [dp, v] = addstage (dp, name, u)
  dp.ops{end + 1} = struct ('name', name, 'op', 'stage', 'args', {{u}}, 'W', u.W, 'F', u.F, 'uns', u.uns);
  v = struct ('name', name, 'W', u.W, 'F', u.F, 'uns', u.uns);
  dp.latency = dp.latency + 1;
endfunction
