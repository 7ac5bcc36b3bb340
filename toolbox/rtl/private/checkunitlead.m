function checkunitlead (fn, what, a1, qcoef)
  % checkunitlead (fn, what, a1, qcoef): refuses a leading denominator
  % coefficient that morvik would divide by: one not strictly within twice
  % eps(qcoef) of 1. (a1 - 1 is exact for a1 near 1, so the test is exact.)
  e = eps (qcoef);
  if (! (abs (a1 - 1) < 2 * e))
    error (['%s: the leading denominator coefficient %s = %.17g must lie strictly within ' ...
            '2*eps(qcoef) = %g of 1: the hardware normalises it to 1 and divides by nothing; ' ...
            'scale the coefficients by 1/%s and quantize them again'], fn, what, a1, 2 * e, what);
  end
end
