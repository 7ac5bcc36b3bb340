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

## opts = rtloptions (fn, args, defaults): the options of function fn,
## given as name, value pairs in the cell array args; defaults is a struct
## whose fields are the option names (matched without regard to case) and
## their values when not given. A logical default takes true, false, 1 or
## 0; a char default takes a character vector among the values listed in
## the field's entry of choices, a struct of cell arrays.
function opts = rtloptions (fn, args, defaults, choices)
  opts = defaults;
  names = fieldnames (defaults);
  if (mod (numel (args), 2) != 0)
    error ('morvik:badArgument', '%s: the options must come in name, value pairs', fn);
  endif
  for k = 1:2:numel (args)
    given = args{k};
    if (! (ischar (given) && isrow (given)))
      error ('morvik:badArgument', '%s: an option name must be a character vector, got %s', ...
             fn, argdescription (given));
    endif
    j = find (strcmpi (given, names), 1);
    if (isempty (j))
      error ('morvik:badArgument', '%s: unknown option %s; the options are %s', fn, showntext (given), ...
             strjoin (names', ', '));
    endif
    name = names{j};
    v = args{k + 1};
    if (islogical (defaults.(name)))
      if (! (isscalar (v) && (islogical (v) || (isnumeric (v) && any (v == [0 1])))))
        error ('morvik:badArgument', '%s: option %s must be true or false, got %s', fn, name, argdescription (v));
      endif
      v = logical (v);
    elseif (ischar (defaults.(name)))
      allowed = choices.(name);
      if (! (ischar (v) && isrow (v) && any (strcmpi (v, allowed))))
        error ('morvik:badArgument', '%s: option %s must be one of %s', fn, name, strjoin (allowed, ', '));
      endif
      v = allowed{strcmpi (v, allowed)};
    endif
    opts.(name) = v;
  endfor
endfunction
