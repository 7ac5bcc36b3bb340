function z = refDivideByComplex (z, d, qm, qp, qs)
  % z = refDivideByComplex (z, d, qm, qp, qs): z = [re im] divided by the
  % complex leading coefficient d = [re im] by multiplication with its
  % unquantized reciprocal (d.re/m, -d.im/m), m = d.re^2 + d.im^2. Both
  % parts of z are multiplicand-quantized first; refQuantizedProduct then
  % multiplies by the reciprocal, which is not quantized.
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
  z = refQuantizedProduct (z, [rr, ri], qp, qs);
end
