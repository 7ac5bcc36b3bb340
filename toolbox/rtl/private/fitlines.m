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

## text = fitlines (text, comment): text with every line longer than 100
## characters broken at blanks outside brackets and quotes, the
## continuation lines indented four places more, so that a statement reads
## on a screen; comment lines (those starting with the marker comment) and
## lines without such a blank are left as they are.
function text = fitlines (text, comment)
  lines = strsplit (text, "\n");
  out = {};
  for k = 1:numel (lines)
    line = lines{k};
    indent = find (line != ' ', 1) - 1;
    if (numel (line) <= 100 || isempty (indent) || strncmp (line(indent + 1:end), comment, numel (comment)))
      out{end + 1} = line;
      continue;
    endif
    breaks = [blanks(line), numel(line) + 1];
    more = repmat (' ', 1, indent + 4);
    start = 1;
    head = '';
    last = 0;
    for b = breaks
      if (numel (head) + b - start > 100 && last > start)
        out{end + 1} = [head line(start:last - 1)];
        head = more;
        start = last + 1;
      endif
      last = b;
    endfor
    out{end + 1} = [head line(start:end)];
  endfor
  text = strjoin (out, "\n");
endfunction

function b = blanks (line)
  ## The positions of the blanks outside (), [], {} and quotes.
  depth = 0;
  quoted = false;
  b = [];
  for k = 1:numel (line)
    c = line(k);
    if (c == '"')
      quoted = ! quoted;
    elseif (quoted)
      continue;
    elseif (any (c == '([{'))
      depth = depth + 1;
    elseif (any (c == ')]}'))
      depth = depth - 1;
    elseif (c == ' ' && depth == 0 && k > 1 && line(k - 1) != ' ')
      b(end + 1) = k;
    endif
  endfor
endfunction
