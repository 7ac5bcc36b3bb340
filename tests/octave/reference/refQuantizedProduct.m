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
## @deftypefn {} {@var{p} =} refQuantizedProduct (@var{x}, @var{y}, @var{qp}, @var{qs})
## The complex product @code{x * y} of @var{x} = @code{[re im]} and
## @var{y} = @code{[re im]} as the kernels form it.  All four real products
## @code{x.re*y.re}, @code{x.im*y.im}, @code{x.re*y.im}, @code{x.im*y.re}
## are formed before any is product-quantized; the real part is combined
## and sum-quantized before the imaginary part.  Neither operand is
## quantized here.
## @end deftypefn

function p = refQuantizedProduct (x, y, qp, qs)
  p1 = x(1) * y(1);
  p2 = x(2) * y(2);
  p3 = x(1) * y(2);
  p4 = x(2) * y(1);
  p1 = quantize (qp, p1);
  p2 = quantize (qp, p2);
  re = quantize (qs, p1 - p2);
  p3 = quantize (qp, p3);
  p4 = quantize (qp, p4);
  im = quantize (qs, p3 + p4);
  p = [re, im];
endfunction
