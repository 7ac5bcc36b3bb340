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
## @deftypefn {} {@var{z} =} refDivideByComplex (@var{z}, @var{d}, @var{qm}, @var{qp}, @var{qs})
## @var{z} = @code{[re im]} divided by the complex leading coefficient
## @var{d} = @code{[re im]} by multiplication with its unquantized
## reciprocal @code{(d.re/m, -d.im/m)}, @code{m = d.re^2 + d.im^2}.  Both
## parts of @var{z} are multiplicand-quantized first;
## @code{refQuantizedProduct} then multiplies by the reciprocal, which is
## not quantized.
##
## Exact in double only when the reciprocal's parts are (for example
## 1+1i, 2, -0.5i); callers that compare bit for bit choose @var{d} so.
## @end deftypefn

function z = refDivideByComplex (z, d, qm, qp, qs)
  z(1) = quantize (qm, z(1));
  z(2) = quantize (qm, z(2));
  t1 = d(2) * d(2);
  t2 = d(1) * d(1);
  m = t2 + t1;
  rr = d(1) / m;
  ri = (-d(2)) / m;
  z = refQuantizedProduct (z, [rr, ri], qp, qs);
endfunction
