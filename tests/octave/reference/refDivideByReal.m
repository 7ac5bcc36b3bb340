function z = refDivideByReal (z, d, qm, qp)
  % z = refDivideByReal (z, d, qm, qp): z = [re im] divided by the real
  % leading coefficient d by multiplication with the unquantized reciprocal
  % 1/d. Both parts are multiplicand-quantized first; each product is
  % product-quantized; no sum quantization.
  %
  % The reciprocal and the products are exact only when 1/d is exact in
  % double (d a signed power of two); callers that compare bit for bit
  % choose d so.
  z(1) = quantize (qm, z(1));
  z(2) = quantize (qm, z(2));
  r = 1 / d;
  z(1) = quantize (qp, z(1) * r);
  z(2) = quantize (qp, z(2) * r);
end
