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

## opts = rtloptions (fn, args, defaults, choices): the options of the RTL
## function fn, given as name, value pairs in the cell array args over the
## struct defaults (parseoptions matches the names), each value checked: a
## logical default takes true, false, 1 or 0; a char default takes a
## character vector among those that the field of the same name in the
## struct choices lists (any case; stored as listed).
function opts = rtloptions (fn, args, defaults, choices)
  opts = parseoptions (fn, args, defaults);
  names = fieldnames (defaults);
  for k = 1:numel (names)
    name = names{k};
    v = opts.(name);
    if (islogical (defaults.(name)))
      if (! (isscalar (v) && (islogical (v) || (isnumeric (v) && any (v == [0 1])))))
        error ('morvik:badArgument', '%s: option %s must be true or false, got %s', fn, name, argdescription (v));
      endif
      opts.(name) = logical (v);
    elseif (ischar (defaults.(name)) && ! (isempty (v) && isempty (defaults.(name))))
      allowed = choices.(name);
      if (! (ischar (v) && isrow (v) && any (strcmpi (v, allowed))))
        error ('morvik:badArgument', '%s: option %s must be one of %s', fn, name, strjoin (allowed, ', '));
      endif
      opts.(name) = allowed{strcmpi (v, allowed)};
    endif
  endfor
endfunction
