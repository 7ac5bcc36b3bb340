function q = randomDatapath (roundMode, overflowMode)
  % q = randomDatapath (roundMode, overflowMode): quantizers for one
  % random filter, as fields c (coefficient), aux1, aux2, m (multiplicand),
  % p (product) and s (sum). m, p and s share the given round and overflow
  % modes; their formats are drawn at random (mostly fixed, sometimes
  % ufixed), small enough that the reference model's double arithmetic is
  % exact: multiplicands of 8 to 12 bits, products and sums of at most 24
  % bits with a few integer bits so that overflows occur. c is fixed with
  % 6 to 12 fraction bits (its eps sets the unit band). aux1 and aux2 only
  % widen the working precision, up to 100 bits, which must change nothing.
  q.c = quantum.quantizer ('fixed', 'round', 'saturate', [16 2 * randi([3 6])]);
  auxLengths = [8 32 64 100];
  q.aux1 = quantum.quantizer ('fixed', 'floor', 'saturate', [auxLengths(randi (4)) 4]);
  q.aux2 = quantum.quantizer ('fixed', 'floor', 'saturate', [auxLengths(randi (4)) 4]);
  q.m = pick (roundMode, overflowMode, randi ([8 12]), randi ([1 4]));
  q.p = pick (roundMode, overflowMode, randi ([16 24]), randi ([2 6]));
  q.s = pick (roundMode, overflowMode, randi ([12 24]), randi ([2 6]));
end

function q = pick (roundMode, overflowMode, wordLength, integerBits)
  modes = {'fixed', 'fixed', 'fixed', 'fixed', 'fixed', 'ufixed'};
  q = quantum.quantizer (modes{randi(6)}, roundMode, overflowMode, ...
                         [wordLength, wordLength - integerBits]);
end
