function h = hexdigits (k, n)
  % h = hexdigits (k, n): the nonnegative integers k (< 2^53) as rows of
  % exactly n lower-case hex digits, one row per element in column order.
  k = k(:);
  d = mod (floor (k ./ 16 .^ (n - 1:-1:0)), 16);   % exact: powers of two
  alphabet = '0123456789abcdef';
  h = reshape (alphabet(d + 1), numel (k), n);
end
