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
## @deftypefn {} {@var{ok} =} outputMatches (@var{printed}, @var{expected})
## Whether the lines that a block printed (the cellstr @var{printed}) are
## the lines its README states (the cellstr @var{expected}).  Both are
## compared without their trailing spaces and without blank lines; every
## other line must be equal, character for character, except that a stated
## line @samp{...} stands for any number of printed lines (none too).
## @end deftypefn

function ok = outputMatches (printed, expected)
  clean = @(lines) regexprep (lines(! cellfun ('isempty', strtrim (lines))), '\s+$', '');
  printed = clean (printed);
  expected = clean (expected);
  ## matched(i, j): the first i - 1 stated lines match the first j - 1
  ## printed ones.
  matched = false (numel (expected) + 1, numel (printed) + 1);
  matched(1, 1) = true;
  for i = 1:numel (expected)
    any_lines = strcmp (expected{i}, '...');
    for j = 1:numel (printed) + 1
      if (any_lines)
        matched(i + 1, j) = matched(i, j) || (j > 1 && matched(i + 1, j - 1));
      elseif (j > 1)
        matched(i + 1, j) = matched(i, j - 1) && strcmp (expected{i}, printed{j - 1});
      endif
    endfor
  endfor
  ok = matched(end, end);
endfunction
