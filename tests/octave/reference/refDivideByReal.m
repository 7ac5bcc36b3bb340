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
## @deftypefn {} {@var{z} =} refDivideByReal (@var{z}, @var{d}, @var{qm}, @var{qp})
## @var{z} = @code{[re im]} divided by the real leading coefficient @var{d}
## by multiplication with the unquantized reciprocal @code{1/d}.  Both
## parts are multiplicand-quantized first; each product is
## product-quantized; no sum quantization.
##
## The reciprocal and the products are exact only when @code{1/d} is exact
## in double (@var{d} a signed power of two); callers that compare bit for
## bit choose @var{d} so.
## @end deftypefn

function z = refDivideByReal (z, d, qm, qp)
  z(1) = quantize (qm, z(1));
  z(2) = quantize (qm, z(2));
  r = 1 / d;
  z(1) = quantize (qp, z(1) * r);
  z(2) = quantize (qp, z(2) * r);
endfunction
