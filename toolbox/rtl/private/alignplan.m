function a = alignplan (u, W, F)
  % a = alignplan (u, W, F): how the datapath value u (fields name, W, F,
  % uns) is carried as a W-bit two's complement integer on the grid 2^-F
  % (F >= u.F): shift = F - u.F zero bits on the right and, on the left,
  % W - u.W - shift copies of u's sign bit (bit signBit = u.W - 1), or for
  % an unsigned code, which has no sign bit and u.W - 1 bits, one zero bit
  % more than that.
  %
  % Fields: name, signBit, signs (copies of the sign bit on the left),
  % zeros (zero bits on the left), shift (zero bits on the right).
  a.name = u.name;
  a.signBit = u.W - 1;
  a.shift = F - u.F;
  n = W - u.W - a.shift;
  if (u.uns)
    a.signs = 0;
    a.zeros = n + 1;
  else
    a.signs = max (n, 0);
    a.zeros = 0;
  end
end
