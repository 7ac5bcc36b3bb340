function [y, z] = refDf2Complex (b, a, x, z, qc, qm, qp, qs)
  % [y, z] = refDf2Complex (b, a, x, z, qc, qm, qp, qs): one column through
  % the quantized complex direct-form II recursion, every complex value
  % held as separate real and imaginary doubles: b, a and x are columns of
  % values, n-by-2 as [re im] when complex and n-by-1 when real; z is
  % nStates-by-2 and y comes back nSamples-by-2.
  %
  % The width of b (equal to that of a) and of x selects the case:
  %   coefficients complex, x complex   both parts of x enter; a(1) tested
  %                                     with the complex unit band and
  %                                     divided by its complex reciprocal
  %   coefficients complex, x real      only the real part of w takes x
  %   coefficients real, x complex      real unit band, division by 1/a(1)
  %   coefficients real, x real         (complex states) as the one above
  %                                     with a real x
  % A real coefficient is promoted to [c 0] and costs the same quantize
  % calls as a complex one. quantize is called on scalars in the filter's
  % own order, so the quantizers' counts advance as in the filter. See
  % refDivideByReal and refDivideByComplex for which leading coefficients
  % give results that are exact in double.
  coefComplex = columns (b) == 2;
  inputComplex = columns (x) == 2;
  if (! coefComplex)
    b = [b, zeros(size (b))];
    a = [a, zeros(size (a))];
  end
  nb = rows (b);
  na = rows (a);
  nStates = rows (z);
  if (coefComplex)
    unit = refIsComplexUnitLead (a(1, :), qc);
  else
    unit = refIsUnitLead (a(1, 1), qc);
  end
  y = zeros (rows (x), 2);
  for t = 1:rows (x)
    w = [0, 0];
    for k = na:-1:2
      p = refComplexMultiply (a(k, :), z(k-1, :), qm, qp, qs);
      w(1) = quantize (qs, w(1) - p(1));
      w(2) = quantize (qs, w(2) - p(2));
    end
    ## The input enters unquantized; a real input reaches the real part
    ## only. The sum is the same whether or not a division follows.
    if (inputComplex)
      w = refComplexAdd (w, x(t, :), qs);
    else
      w(1) = quantize (qs, w(1) + x(t));
    end
    if (! unit)
      if (coefComplex)
        w = refDivideByComplex (w, a(1, :), qm, qp, qs);
      else
        w = refDivideByReal (w, a(1, 1), qm, qp);
      end
    end
    v = [0, 0];
    for k = nb:-1:2
      p = refComplexMultiply (b(k, :), z(k-1, :), qm, qp, qs);
      v(1) = quantize (qs, v(1) + p(1));
      v(2) = quantize (qs, v(2) + p(2));
    end
    z(2:nStates, :) = z(1:nStates-1, :);
    z(1, :) = w;
    p = refComplexMultiply (b(1, :), w, qm, qp, qs);
    y(t, :) = refComplexAdd (v, p, qs);
  end
end
