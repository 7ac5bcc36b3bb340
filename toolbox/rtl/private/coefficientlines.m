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

## lines = coefficientlines (what, c): header lines that give the
## coefficients c, each to 17 significant digits, as "what = [c1 c2 ...]",
## broken into lines of at most 90 characters.
function lines = coefficientlines (what, c)
  items = arrayfun (@(v) sprintf ('%.17g', v), c(:)', 'UniformOutput', false);
  lines = {};
  line = [what ' = ['];
  indent = repmat (' ', 1, numel (line));
  for k = 1:numel (items)
    item = items{k};
    if (k < numel (items))
      item = [item ' '];
    else
      item = [item ']'];
    endif
    if (numel (line) + numel (item) > 90 && numel (line) > numel (indent))
      lines{end + 1} = deblank (line);
      line = indent;
    endif
    line = [line item];
  endfor
  if (isempty (items))
    line = [line ']'];
  endif
  lines{end + 1} = line;
endfunction
