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
## @deftypefn {} {@var{ids} =} sectionquantizers (@var{owner}, @var{q}, @var{before})
## The registry ids of the six quantizers of a section, given as the cell
## @var{q} (@var{before} being how many arguments precede them), each
## checked and named by argument, position and role in an error.
## @end deftypefn

function ids = sectionquantizers (owner, q, before)
  names = {'QCOEF', 'QAUX1', 'QAUX2', 'QMULT', 'QPROD', 'QSUM'};
  roles = {'the coefficient quantizer', 'the first auxiliary quantizer', ...
           'the second auxiliary quantizer', 'the multiplicand quantizer', ...
           'the product quantizer', 'the sum quantizer'};
  ids = zeros (1, 6);
  for k = 1:6
    ids(k) = quantizerid (owner, q{k}, names{k}, before + k, roles{k});
  endfor
endfunction
