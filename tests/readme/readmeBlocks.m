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
## @deftypefn {} {@var{blocks} =} readmeBlocks (@var{file})
## The fenced code blocks of language @samp{octave} in the Markdown file
## @var{file}, in order, as a struct array with the fields
##
## @table @code
## @item line
## the line number of the opening fence;
## @item code
## the block's lines, joined by newlines;
## @item expected
## the lines of the fenced block of language @samp{text} that follows it
## with only blank lines between: the output the block states; @code{@{@}}
## when no such block follows, for a block that prints nothing;
## @item note
## the text of a comment @samp{<!-- readme test: ... -->} on the line right
## before the fence (@samp{needs PROGRAM ...} or @samp{not run: REASON}),
## @code{''} if there is none.
## @end table
## @end deftypefn

function blocks = readmeBlocks (file)
  lines = regexprep (strsplit (fileread (file), "\n", 'collapsedelimiters', false), '\r$', '');
  fences = find (! cellfun ('isempty', regexp (lines, '^```', 'once')));
  if (mod (numel (fences), 2) != 0)
    error ('morvik:badReadme', 'readmeBlocks: %s: a code block is not closed', file);
  endif
  opening = fences(1:2:end);
  closing = fences(2:2:end);
  language = regexprep (lines(opening), '^```\s*', '');
  blocks = struct ('line', {}, 'code', {}, 'expected', {}, 'note', {});
  for k = find (strcmp (language, 'octave'))
    block.line = opening(k);
    block.code = strjoin (lines(opening(k) + 1:closing(k) - 1), "\n");
    block.expected = {};
    if (k < numel (opening) && strcmp (language{k + 1}, 'text')
        && all (cellfun ('isempty', strtrim (lines(closing(k) + 1:opening(k + 1) - 1)))))
      block.expected = lines(opening(k + 1) + 1:closing(k + 1) - 1);
    endif
    block.note = '';
    if (opening(k) > 1)
      note = regexp (lines{opening(k) - 1}, '^<!--\s*readme test:\s*(.*?)\s*-->\s*$', 'tokens', 'once');
      if (! isempty (note))
        block.note = note{1};
      endif
    endif
    blocks(end+1) = block;
  endfor
endfunction
