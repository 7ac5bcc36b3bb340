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
## @deftypefn {} {} checkcoefficients (@var{owner}, @var{c}, @var{name}, @var{position})
## Error unless @var{c} is a nonempty full double vector.
## @end deftypefn

function checkcoefficients (owner, c, name, position)
  if (! (isa (c, 'double') && ! issparse (c) && isvector (c) && ! isempty (c)))
    error ('morvik:badArgument', '%s: %s (argument %d) must be a nonempty full double vector, got a %s', ...
           owner, name, position, ...
           sprintf ('%s %s', strjoin (arrayfun (@num2str, size (c), 'UniformOutput', false), '-by-'), class (c)));
  endif
endfunction
