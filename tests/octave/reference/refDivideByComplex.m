function z = refDivideByComplex (z, d, qm, qp, qs)
  % z = refDivideByComplex (z, d, qm, qp, qs): z = [re im] divided by the
  % complex leading coefficient d = [re im] by multiplication with its
  % unquantized reciprocal (d.re/m, -d.im/m), m = d.re^2 + d.im^2. Both
  % parts of z are multiplicand-quantized first; the four products follow
  % the pattern of refComplexMultiply, with the reciprocal unquantized.
  %
  % Exact in double only when the reciprocal's parts are (for example
  % 1+1i, 2, -0.5i); callers that compare bit for bit choose d so.
  z(1) = quantize (qm, z(1));
  z(2) = quantize (qm, z(2));
  t1 = d(2) * d(2);
  t2 = d(1) * d(1);
  m = t2 + t1;
  rr = d(1) / m;
  ri = (-d(2)) / m;
  p1 = z(1) * rr;
  p2 = z(2) * ri;
  p3 = z(1) * ri;
  p4 = z(2) * rr;
  p1 = quantize (qp, p1);
  p2 = quantize (qp, p2);
  re = quantize (qs, p1 - p2);
  p3 = quantize (qp, p3);
  p4 = quantize (qp, p4);
  im = quantize (qs, p3 + p4);
  z = [re, im];
end
