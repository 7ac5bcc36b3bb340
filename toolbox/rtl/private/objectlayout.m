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

## layout = objectlayout (fn, obj, kind, what): the layout (filterlayout)
## of the filter object obj, argument what of function fn, which must be a
## kind ('morviksection' or 'morvikcascade') that has not been deleted,
## with none of its quantizers deleted.
function layout = objectlayout (fn, obj, kind, what)
  other = struct ('morviksection', 'morvikcascade', 'morvikcascade', 'morviksection');
  writer = struct ('morviksection', 'morvikverilog', 'morvikcascade', 'morviksosverilog');
  if (! (isscalar (obj) && isa (obj, kind)))
    hint = '';
    if (isa (obj, other.(kind)))
      hint = sprintf ('; %s writes a %s', writer.(other.(kind)), other.(kind));
    endif
    error ('morvik:badArgument', '%s: %s must be a %s, got %s%s', fn, what, kind, argdescription (obj), hint);
  endif
  if (! __morvik_filter__ ('exists', obj.id))
    error ('morvik:badArgument', '%s: %s, a %s, has been deleted', fn, what, kind);
  endif
  if (strcmp (kind, 'morviksection'))
    layout = filterlayout (struct ('b', obj.B, 'a', obj.A, 'quantizers', {obj.Quantizers}, 'output', []), [], {});
  else
    layout = filterlayout (obj.Sections, obj.ScaleValues, obj.ScaleQuantizers);
  endif
  roles = {'coefficient', 'first auxiliary', 'second auxiliary', 'multiplicand', 'product', 'sum'};
  L = numel (layout.sections);
  for k = 1:L
    s = layout.sections(k);
    for j = 1:6
      alive (fn, what, s.quantizers{j}, sprintf ('the %s quantizer%s', roles{j}, ofsection (k, L)));
    endfor
    if (! isempty (s.output))
      alive (fn, what, s.output, sprintf ('the output quantizer%s', ofsection (k, L)));
    endif
  endfor
  for k = find (! isnan (layout.g))
    alive (fn, what, layout.qg{k}, sprintf ('the quantizer of scale value %d', k));
  endfor
endfunction

function alive (fn, what, q, role)
  if (! __quantum_bridge__ ('exists', q.id))
    error ('morvik:badArgument', '%s: %s of %s has been deleted', fn, role, what);
  endif
endfunction

function s = ofsection (k, L)
  s = '';
  if (L > 1)
    s = sprintf (' of section %d', k);
  endif
endfunction
