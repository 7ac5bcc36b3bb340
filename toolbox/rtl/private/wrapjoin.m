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

## lines = wrapjoin (head, items, sep, tail, indent): head, then the items
## joined by sep, then tail, as lines of at most 100 characters where the
## items allow: a line breaks after a separator and the next one starts
## with indent.
function lines = wrapjoin (head, items, sep, tail, indent)
  lines = {};
  line = head;
  for k = 1:numel (items)
    item = items{k};
    if (k < numel (items))
      item = [item sep];
    else
      item = [item tail];
    endif
    if (numel (line) + numel (deblank (item)) > 100 && numel (line) > numel (indent))
      lines{end + 1} = deblank (line);
      line = indent;
    endif
    line = [line item];
  endfor
  if (isempty (items))
    line = [line tail];
  endif
  lines{end + 1} = line;
endfunction
