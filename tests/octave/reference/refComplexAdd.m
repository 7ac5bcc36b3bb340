function s = refComplexAdd (a, b, qs)
  % s = refComplexAdd (a, b, qs): the quantized sum of two complex values
  % held as [re im]: each part is summed and sum-quantized, real part first.
  s = [quantize(qs, a(1) + b(1)), quantize(qs, a(2) + b(2))];
end
