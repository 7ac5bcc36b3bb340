function [m, e, width] = dyadicparts (c)
  % [m, e, width] = dyadicparts (c): a finite double c as m * 2^e with m an
  % odd integer (|m| < 2^53), or m = e = 0 for zero, and the fewest bits
  % that hold m in two's complement. Every double is such a dyadic value,
  % so a coefficient becomes a constant on its exact grid.
  if (c == 0)
    m = 0;  e = 0;  width = 1;
    return;
  end
  [f, e] = log2 (c);          % c = f * 2^e, 0.5 <= |f| < 1
  m = f * 2^53;  e = e - 53;  % exact: f has at most 53 significant bits
  while (mod (m, 2) == 0)
    m = m / 2;  e = e + 1;
  end
  if (m > 0)
    width = numel (dec2bin (m)) + 1;
  elseif (m == -1)
    width = 1;
  else
    width = numel (dec2bin (-m - 1)) + 1;
  end
end
