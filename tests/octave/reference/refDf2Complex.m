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
## @deftypefn {} {[@var{y}, @var{z}] =} refDf2Complex (@var{b}, @var{a}, @var{x}, @var{z}, @var{qc}, @var{qm}, @var{qp}, @var{qs})
## One column through the quantized complex direct-form II recursion,
## every complex value held as separate real and imaginary doubles:
## @var{b}, @var{a} and @var{x} are columns of values, n-by-2 as
## @code{[re im]} when complex and n-by-1 when real; @var{z} is
## nStates-by-2 and @var{y} comes back nSamples-by-2.
##
## The width of @var{b} (equal to that of @var{a}) and of @var{x} selects
## the case:
##
## @table @asis
## @item coefficients complex, @var{x} complex
## both parts of @var{x} enter; @code{a(1)} tested with the complex unit
## band and divided by its complex reciprocal
## @item coefficients complex, @var{x} real
## only the real part of @var{w} takes @var{x}
## @item coefficients real, @var{x} complex
## real unit band, division by @code{1/a(1)}
## @item coefficients real, @var{x} real
## (complex states) as the one above with a real @var{x}
## @end table
##
## A real coefficient is promoted to @code{[c 0]} and costs the same
## quantize calls as a complex one.  @code{quantize} is called on scalars
## in the filter's own order, so the quantizers' counts advance as in the
## filter.  See @code{refDivideByReal} and @code{refDivideByComplex} for
## which leading coefficients give results that are exact in double.
## @end deftypefn

function [y, z] = refDf2Complex (b, a, x, z, qc, qm, qp, qs)
  coefComplex = columns (b) == 2;
  inputComplex = columns (x) == 2;
  if (! coefComplex)
    b = [b, zeros(size (b))];
    a = [a, zeros(size (a))];
  endif
  nb = rows (b);
  na = rows (a);
  nStates = rows (z);
  if (coefComplex)
    unit = refIsComplexUnitLead (a(1, :), qc);
  else
    unit = refIsUnitLead (a(1, 1), qc);
  endif
  y = zeros (rows (x), 2);
  for t = 1:rows (x)
    w = [0, 0];
    for k = na:-1:2
      p = refComplexMultiply (a(k, :), z(k-1, :), qm, qp, qs);
      w(1) = quantize (qs, w(1) - p(1));
      w(2) = quantize (qs, w(2) - p(2));
    endfor
    ## The input enters unquantized; a real input reaches the real part
    ## only. The sum is the same whether or not a division follows.
    if (inputComplex)
      w = refComplexAdd (w, x(t, :), qs);
    else
      w(1) = quantize (qs, w(1) + x(t));
    endif
    if (! unit)
      if (coefComplex)
        w = refDivideByComplex (w, a(1, :), qm, qp, qs);
      else
        w = refDivideByReal (w, a(1, 1), qm, qp);
      endif
    endif
    v = [0, 0];
    for k = nb:-1:2
      p = refComplexMultiply (b(k, :), z(k-1, :), qm, qp, qs);
      v(1) = quantize (qs, v(1) + p(1));
      v(2) = quantize (qs, v(2) + p(2));
    endfor
    z(2:nStates, :) = z(1:nStates-1, :);
    z(1, :) = w;
    p = refComplexMultiply (b(1, :), w, qm, qp, qs);
    y(t, :) = refComplexAdd (v, p, qs);
  endfor
endfunction
