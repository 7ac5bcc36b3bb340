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
## @deftypefn {} {[@var{y}, @var{z}] =} refDf2Real (@var{b}, @var{a}, @var{x}, @var{z}, @var{qc}, @var{qm}, @var{qp}, @var{qs})
## One column of real samples @var{x} through the quantized direct-form II
## recursion, from the states @var{z} (a column of
## @code{max (numel (b), numel (a))} values), in plain Octave doubles.
## Returns the outputs and the updated states.
##
## @var{qm}, @var{qp} and @var{qs} quantize multiplicands, products and
## sums; @var{qc} only sets the unit band of @code{a(1)}.  @code{quantize}
## is called on scalars, one value at a time and in the filter's own order,
## so the quantizers' counts advance exactly as in the filter.
##
## Bit-exact only where double arithmetic is exact: formats of at most
## about 24 bits and coefficients with few fraction bits.  The division by
## a non-unit @code{a(1)} is rounded to 53 bits here, but a quotient of two
## short dyadic numbers either is itself a short dyadic (exact in double)
## or lies far (relative to 2^-53) from every rounding boundary of the
## product quantizer, so the quantized quotient does not change.
## @end deftypefn

function [y, z] = refDf2Real (b, a, x, z, qc, qm, qp, qs)
  nb = numel (b);
  na = numel (a);
  nStates = numel (z);
  unit = refIsUnitLead (a(1), qc);
  y = zeros (size (x));
  for n = 1:numel (x)
    w = 0;
    for i = na:-1:2
      p = quantize (qp, a(i) * quantize (qm, z(i-1)));
      w = quantize (qs, w - p);
    endfor
    w = quantize (qs, w + x(n));
    if (! unit)
      w = quantize (qp, quantize (qm, w) / a(1));
    endif
    v = 0;
    for j = nb:-1:2
      p = quantize (qp, b(j) * quantize (qm, z(j-1)));
      v = quantize (qs, v + p);
    endfor
    z(2:nStates) = z(1:nStates-1);
    z(1) = w;
    p = quantize (qp, b(1) * quantize (qm, w));
    y(n) = quantize (qs, v + p);
  endfor
endfunction
