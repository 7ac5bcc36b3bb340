function p = refComplexMultiply (f, s, qm, qp, qs)
  % p = refComplexMultiply (f, s, qm, qp, qs): the quantized product of a
  % coefficient f and a state-side value s, both [re im]. Both parts of s
  % are multiplicand-quantized; f is used as it is. All four real products
  % are formed before any is product-quantized; the real part is combined
  % and sum-quantized before the imaginary part.
  sr = quantize (qm, s(1));
  si = quantize (qm, s(2));
  p1 = f(1) * sr;
  p2 = f(2) * si;
  p3 = f(1) * si;
  p4 = f(2) * sr;
  p1 = quantize (qp, p1);
  p2 = quantize (qp, p2);
  re = quantize (qs, p1 - p2);
  p3 = quantize (qp, p3);
  p4 = quantize (qp, p4);
  im = quantize (qs, p3 + p4);
  p = [re, im];
end
