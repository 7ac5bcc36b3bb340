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
## @deftypefn {} {@var{p} =} refComplexMultiply (@var{f}, @var{s}, @var{qm}, @var{qp}, @var{qs})
## The quantized product of a coefficient @var{f} and a state-side value
## @var{s}, both @code{[re im]}.  Both parts of @var{s} are
## multiplicand-quantized; @var{f} is used as it is.  The product itself is
## formed and quantized as @code{refQuantizedProduct} describes.
## @end deftypefn

function p = refComplexMultiply (f, s, qm, qp, qs)
  sr = quantize (qm, s(1));
  si = quantize (qm, s(2));
  p = refQuantizedProduct (f, [sr, si], qp, qs);
endfunction
