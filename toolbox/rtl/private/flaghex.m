function h = flaghex (flags)
  % h = flaghex (flags): each row of the logical matrix flags as hex, the
  % first column in the lowest bit.
  n = size (flags, 2);
  k = flags * (2 .^ (0:n - 1))';
  h = hexdigits (k, ceil (n / 4));
end
