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
## @deftypefn {} {} assertSameBits (@var{actual}, @var{expected}, @var{what})
## Fail unless @var{actual} and @var{expected} are double arrays of the
## same size and complexity whose real and imaginary parts agree bit for
## bit (so -0 differs from 0).  @var{what} names the compared value in the
## message.
## @end deftypefn

function assertSameBits (actual, expected, what)
  assert (isa (actual, 'double'), '%s: class %s, expected double', what, class (actual));
  assert (isequal (size (actual), size (expected)), '%s: size [%s], expected [%s]', ...
          what, num2str (size (actual)), num2str (size (expected)));
  assert (iscomplex (actual) == iscomplex (expected), '%s: complexity %d, expected %d', ...
          what, iscomplex (actual), iscomplex (expected));
  partNames = {'real', 'imag'};
  partFunctions = {@real, @imag};
  for k = 1:1 + iscomplex (expected)
    got = num2hex (partFunctions{k} (actual(:)));
    want = num2hex (partFunctions{k} (expected(:)));
    bad = find (any (got != want, 2), 1);
    assert (isempty (bad), '%s: %s part of element %d is %.17g (%s), expected %.17g (%s)', ...
            what, partNames{k}, bad, hex2num (got(bad, :)), got(bad, :), ...
            hex2num (want(bad, :)), want(bad, :));
  endfor
endfunction
