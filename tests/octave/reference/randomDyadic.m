function v = randomDyadic (sz, fractionBits, magnitude)
  % v = randomDyadic (sz, fractionBits, magnitude): an array of size sz of
  % uniformly drawn multiples of 2^-fractionBits in [-magnitude, magnitude],
  % drawn with rand so that a test's seed fixes them. sz may be a vector
  % of dimensions or a scalar (a column of that length).
  if (isscalar (sz))
    sz = [sz 1];
  end
  steps = floor (magnitude * 2^fractionBits);
  v = (randi ([-steps steps], sz)) / 2^fractionBits;
end
