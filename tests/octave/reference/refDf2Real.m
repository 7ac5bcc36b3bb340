function [y, z] = refDf2Real (b, a, x, z, qc, qm, qp, qs)
  % [y, z] = refDf2Real (b, a, x, z, qc, qm, qp, qs): one column of real
  % samples x through the quantized direct-form II recursion, from the
  % states z (a column of max (numel (b), numel (a)) values), in plain
  % Octave doubles. Returns the outputs and the updated states.
  %
  % qm, qp and qs quantize multiplicands, products and sums; qc only sets
  % the unit band of a(1). quantize is called on scalars, one value at a
  % time and in the filter's own order, so the quantizers' counts advance
  % exactly as in the filter.
  %
  % Bit-exact only where double arithmetic is exact: formats of at most
  % about 24 bits and coefficients with few fraction bits. The division by
  % a non-unit a(1) is rounded to 53 bits here, but a quotient of two short
  % dyadic numbers either is itself a short dyadic (exact in double) or
  % lies far (relative to 2^-53) from every rounding boundary of the
  % product quantizer, so the quantized quotient does not change.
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
    end
    w = quantize (qs, w + x(n));
    if (! unit)
      w = quantize (qp, quantize (qm, w) / a(1));
    end
    v = 0;
    for j = nb:-1:2
      p = quantize (qp, b(j) * quantize (qm, z(j-1)));
      v = quantize (qs, v + p);
    end
    z(2:nStates) = z(1:nStates-1);
    z(1) = w;
    p = quantize (qp, b(1) * quantize (qm, w));
    y(n) = quantize (qs, v + p);
  end
end
