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
## @deftypefn {} {@var{v} =} randomDyadic (@var{sz}, @var{fractionBits}, @var{magnitude})
## An array of size @var{sz} of uniformly drawn multiples of
## 2^-@var{fractionBits} in [-@var{magnitude}, @var{magnitude}], drawn with
## @code{rand} so that a test's seed fixes them.  @var{sz} may be a vector
## of dimensions or a scalar (a column of that length).
## @end deftypefn

function v = randomDyadic (sz, fractionBits, magnitude)
  if (isscalar (sz))
    sz = [sz 1];
  endif
  steps = floor (magnitude * 2^fractionBits);
  v = (randi ([-steps steps], sz)) / 2^fractionBits;
endfunction
