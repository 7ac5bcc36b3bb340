% Random real filters through morvik, compared bit for bit with the
% plain-Octave reference model (tests/octave/reference/df2Reference.m):
% outputs, final states, trace-mode histories and per-sample counts, and
% the counts each run leaves in the quantizers. Formats are small enough
% that the model's double arithmetic is exact.

## A leading coefficient of each kind, cycling with k: exactly one, inside
## the unit band (1 +- eps), on its edges (1 +- 2 eps, which divide), and a
## random non-unit value of 8 fraction bits with 0.25 <= |a0| < 4.
%!function a0 = leadOfKind (k, e)
%!  kinds = [1, 1 + e, 1 - e, 1 + 2*e, 1 - 2*e];
%!  if (k <= numel (kinds))
%!    a0 = kinds(k);
%!  else
%!    a0 = 1;
%!    while (abs (a0 - 1) < 2*e)
%!      a0 = (2 * randi ([0 1]) - 1) * randi ([64 1023]) / 256;
%!    end
%!  end
%!endfunction

## Random filters of orders 0 to 4 (nb and na drawn apart), 1 to 3
## columns, for every round mode with one overflow mode.
%!function overflows = randomFilters (overflowMode, seed)
%!  rand ('state', seed);
%!  roundModes = {'ceil', 'convergent', 'fix', 'floor', 'nearest', 'round'};
%!  overflows = 0;
%!  for r = 1:numel (roundModes)
%!    for k = 1:7
%!      q = randomDatapath (roundModes{r}, overflowMode);
%!      nb = randi ([1 5]);  na = randi ([1 5]);
%!      nSamples = randi ([1 24]);  nColumns = randi ([1 3]);
%!      b = randomDyadic (nb, 12, 2);
%!      a = [leadOfKind(k, eps (q.c)); randomDyadic(na - 1, 12, 2)];
%!      x = randomDyadic ([nSamples nColumns], 10, 8);
%!      zi = randomDyadic ([max(nb, na) nColumns], 10, 4);
%!      label = sprintf ('%s/%s filter %d (nb %d, na %d, a0 %g)', ...
%!                       roundModes{r}, overflowMode, k, nb, na, a(1));
%!      overflows += checkAgainstReference (b, a, x, zi, q, label);
%!    end
%!  end
%!endfunction

%!test
%! assert (randomFilters ('saturate', 101) > 0);

%!test
%! assert (randomFilters ('wrap', 202) > 0);

## Variants of the call around the same recursion: an eps of zero (the
## unit band is empty, so a0 = 1 divides), one quantizer object for both
## products and sums (counted once per role), b given as a row, a as a
## 3-d array, and x with more than two dimensions (zi too, or as a matrix).
%!test
%! rand ('state', 303);
%! for k = 1:4
%!   q = randomDatapath ('convergent', 'wrap');
%!   b = randomDyadic (3, 12, 2);
%!   a = [1; randomDyadic(2, 12, 1)];
%!   x = randomDyadic ([8 2 2], 10, 8);
%!   zi = randomDyadic ([3 2 2], 10, 4);
%!   switch (k)
%!     case 1
%!       q.c = quantum.quantizer ('none');
%!       assert (eps (q.c), 0);
%!     case 2
%!       q.s = q.p;
%!     case 3
%!       b = b.';
%!       a = reshape (a, 1, 1, 3);
%!       zi = reshape (zi, 3, 4);
%!   end
%!   checkAgainstReference (b, a, x, zi, q, sprintf ('variant %d', k));
%! end

## Small float formats keep signed zeros: a sum quantizer coarser than the
## product quantizer turns tiny negative sums into -0, which must reach the
## states and outputs as -0. Feedback coefficients are small so that
## nothing overflows to Inf (an Inf - Inf would make a NaN, whose sign bit
## is not part of the arithmetic).
%!test
%! rand ('state', 404);
%! roundModes = {'ceil', 'convergent', 'fix', 'floor', 'nearest', 'round'};
%! negativeZeros = 0;
%! for r = 1:numel (roundModes)
%!   q = randomDatapath (roundModes{r}, 'saturate');
%!   q.m = quantum.quantizer ('float', roundModes{r}, [12 5]);
%!   q.p = quantum.quantizer ('float', roundModes{r}, [16 5]);
%!   q.s = quantum.quantizer ('float', roundModes{r}, [10 3]);
%!   b = randomDyadic (3, 12, 1);
%!   a = [-(2^-randi ([0 2])); randomDyadic(2, 12, 0.25)];
%!   x = randomDyadic ([20 2], 10, 0.01);
%!   zi = randomDyadic ([3 2], 10, 0.01);
%!   checkAgainstReference (b, a, x, zi, q, ['float ' roundModes{r}]);
%!   [y, zf] = df2Reference (b, a, x, zi, q.c, q.m, q.p, q.s, false);
%!   negativeZeros += nnz ([y(:); zf(:)] == 0 & signbit ([y(:); zf(:)]));
%! end
%! assert (negativeZeros > 0);
