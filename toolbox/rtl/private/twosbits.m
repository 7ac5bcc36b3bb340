function s = twosbits (m, W)
  % s = twosbits (m, W): the W-bit two's complement pattern of the integer
  % m (|m| <= 2^53, -2^(W-1) <= m < 2^(W-1)) as a string of '0' and '1',
  % exact at any W.
  s = dec2bin (abs (m));
  s = [repmat('0', 1, W - numel (s)), s];
  if (m < 0)
    % -m = ~(m - 1): invert, then add one from the right.
    s(s == '0') = 'x';  s(s == '1') = '0';  s(s == 'x') = '1';
    k = find (s == '0', 1, 'last');
    s(k) = '1';
    s(k + 1:end) = '0';
  end
end
