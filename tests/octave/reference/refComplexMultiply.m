function p = refComplexMultiply (f, s, qm, qp, qs)
  % p = refComplexMultiply (f, s, qm, qp, qs): the quantized product of a
  % coefficient f and a state-side value s, both [re im]. Both parts of s
  % are multiplicand-quantized; f is used as it is. The product itself is
  % formed and quantized as refQuantizedProduct describes.
  sr = quantize (qm, s(1));
  si = quantize (qm, s(2));
  p = refQuantizedProduct (f, [sr, si], qp, qs);
end
