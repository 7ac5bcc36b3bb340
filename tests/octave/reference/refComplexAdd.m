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
## @deftypefn {} {@var{s} =} refComplexAdd (@var{a}, @var{b}, @var{qs})
## The quantized sum of two complex values held as @code{[re im]}: each
## part is summed and sum-quantized, real part first.
## @end deftypefn

function s = refComplexAdd (a, b, qs)
  s = [quantize(qs, a(1) + b(1)), quantize(qs, a(2) + b(2))];
endfunction
