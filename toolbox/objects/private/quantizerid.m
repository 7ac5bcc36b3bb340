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
## @deftypefn {} {@var{id} =} quantizerid (@var{owner}, @var{q}, @var{name}, @var{position}, @var{role})
## The registry id of quantizer @var{q}, an argument of @var{owner}'s
## constructor, or an error that names the argument, its position and role,
## and what was given.
## @end deftypefn

function id = quantizerid (owner, q, name, position, role)
  if (! (isscalar (q) && (isa (q, 'quantum.quantizer') || isa (q, 'quantum.cquantizer') ...
                          || isa (q, 'embedded.quantizer') || isa (q, 'ZoriDarazare.Quantizer'))))
    error ('morvik:badQuantizer', '%s must be a quantizer, got a %s', ...
           where (owner, name, position, role), described (q));
  endif
  id = q.id;
  if (! (isa (id, 'double') && isscalar (id)) || ! __quantum_bridge__ ('exists', id))
    error ('morvik:badQuantizer', '%s has been deleted', where (owner, name, position, role));
  endif
endfunction

function text = where (owner, name, position, role)
  text = sprintf ('%s: %s (argument %d, %s)', owner, name, position, role);
endfunction

function text = described (value)
  text = sprintf ('%s %s', strjoin (arrayfun (@num2str, size (value), 'UniformOutput', false), '-by-'), ...
                  class (value));
endfunction
