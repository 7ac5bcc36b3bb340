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

## s = latencyline (latency): the header line that states a design's
## latency in clock cycles.
function s = latencyline (latency)
  if (latency == 0)
    s = 'Latency 0: y and the flags are combinational, for the sample on x.';
  else
    s = sprintf ('Latency %d: y and the flags belong to the sample that x held %d rising edge%s earlier.', ...
                 latency, latency, ifelse (latency == 1, '', 's'));
  endif
endfunction
