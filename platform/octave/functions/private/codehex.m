function h = codehex (q, x)
  % h = codehex (q, x): the codes of the values x in the fixed or ufixed
  % format of q as hex, one row per element in column order, ceil(w/4)
  % digits (two's complement for fixed, zero-extended), as $readmemh reads
  % them. Errors when a value is off q's grid or outside its range.
  w = q.Format(1);  f = q.Format(2);
  x = x(:);
  if (w > 53)
    error ('morvik:rtl', 'codes of more than 53 bits need the code export of quantum.quantizer');
  end
  k = x * 2^f;
  if (strcmp (q.Mode, 'fixed'))
    lo = -2^(w - 1);  hi = 2^(w - 1) - 1;
  else
    lo = 0;  hi = 2^w - 1;
  end
  bad = find (! isfinite (k) | k != round (k) | k < lo | k > hi, 1);
  if (! isempty (bad))
    error ('morvik:rtl', 'value %d (%.17g) is not on the grid of the %s [%d %d] format', ...
           bad, x(bad), q.Mode, w, f);
  end
  k(k < 0) = k(k < 0) + 2^w;
  h = hexdigits (k, ceil (w / 4));
end
