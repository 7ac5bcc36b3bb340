function p = refQuantizedProduct (x, y, qp, qs)
  % p = refQuantizedProduct (x, y, qp, qs): the complex product x * y of
  % x = [re im] and y = [re im] as the kernels form it. All four real
  % products x.re*y.re, x.im*y.im, x.re*y.im, x.im*y.re are formed before
  % any is product-quantized; the real part is combined and sum-quantized
  % before the imaginary part. Neither operand is quantized here.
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
end
