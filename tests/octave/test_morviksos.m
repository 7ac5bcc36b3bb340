% Tests of morviksos, the cascade of second-order sections: bit for bit the
% chain of morvik sections with the interstage quantization by quantize,
% the gain product exact, and every malformed call refused before any
% quantizer counts.

## Two identical sets of quantizers for one random datapath, so that the
## cascade and the chain it is checked against each run on their own
## objects: the six of morvik (from randomDatapath), the section output and
## the gain, drawn after the same seed.
%!function q = quantizerSet (seed, roundMode, overflowMode)
%!  rand ('state', seed);
%!  q = randomDatapath (roundMode, overflowMode);
%!  q.out = quantum.quantizer ('fixed', roundMode, overflowMode, [randi([10 14]), 8]);
%!  q.gain = quantum.quantizer ('fixed', roundMode, overflowMode, [randi([8 12]), 7]);
%!endfunction

%!function roles = sectionRoles (q)
%!  roles = {q.c, q.aux1, q.aux2, q.m, q.p, q.s};
%!endfunction

## The cascade as a user would chain it by hand. The data have so few bits
## that the double product g*x is exact.
%!function [y, second, third] = chainReference (sos, g, x, zi, q, trace)
%!  nSections = rows (sos);
%!  nColumns = prod (size (x)(2:end));
%!  if (trace)
%!    u = x(:,1);
%!  else
%!    u = x;
%!  end
%!  if (! isempty (g))
%!    u = quantize (q.gain, g * u);
%!  end
%!  if (trace)
%!    second = zeros (3, rows (x) + 1, nSections);
%!    third = zeros (rows (x), nSections);
%!    for k = 1:nSections
%!      [u, h, c] = morvik (sos(k,1:3), sos(k,4:6), u, zi(:,k,1), sectionRoles (q){:});
%!      u = quantize (q.out, u);
%!      second(:,:,k) = h;
%!      third(:,k) = c;
%!    end
%!    y = zeros (size (x));
%!    y(:,1) = u;
%!    if (iscomplex (u))
%!      y = complex (y);
%!    end
%!  else
%!    second = zeros (3, nSections, nColumns);
%!    for k = 1:nSections
%!      [u, z] = morvik (sos(k,1:3), sos(k,4:6), u, reshape (zi(:,k,:), 3, []), ...
%!                       sectionRoles (q){:});
%!      u = quantize (q.out, u);
%!      second(:,k,:) = reshape (z, 3, 1, []);
%!    end
%!    y = u;
%!    third = [];
%!  end
%!  if (iscomplex (second) || any (cellfun (@iscomplex, {sos, x, zi})))
%!    second = complex (second);
%!  end
%!endfunction

%!function assertSameCounts (a, b, what)
%!  for name = fieldnames (a)'
%!    qa = a.(name{1});  qb = b.(name{1});
%!    got = [noverflows(qa), nunderflows(qa), noperations(qa), minlog(qa), maxlog(qa)];
%!    want = [noverflows(qb), nunderflows(qb), noperations(qb), minlog(qb), maxlog(qb)];
%!    assert (isequal (got, want), '%s: quantizer %s counted [%s], expected [%s]', ...
%!            what, name{1}, num2str (got), num2str (want));
%!  end
%!endfunction

## Seeded random cascades against the chain: 1 to 4 sections, one or more
## channels (an N-dimensional x among them, and one without samples), with
## and without a gain, real and complex, normal and trace mode, rounding
## and overflow modes mixed. Leading coefficients other than 1 take
## morvik's division path. Outputs, states or history, per-section counts
## and every quantizer's counts and range log must agree exactly.
%!test
%! #  sections  size of x   gain  complex x  complex sos  trace  round       overflow
%! cases = {
%!    1,        [40 1],     false, false,    false,       false, 'floor',    'saturate'
%!    2,        [40 3],     true,  false,    false,       false, 'round',    'saturate'
%!    3,        [30 2],     true,  true,     false,       false, 'nearest',  'wrap'
%!    4,        [25 2],     false, false,    true,        false, 'convergent', 'saturate'
%!    2,        [6 2 2],    true,  false,    false,       false, 'fix',      'wrap'
%!    2,        [0 3],      true,  false,    false,       false, 'ceil',     'saturate'
%!    1,        [40 1],     true,  false,    false,       true,  'floor',    'saturate'
%!    3,        [30 3],     true,  false,    false,       true,  'round',    'wrap'
%!    2,        [30 2],     true,  true,     true,        true,  'convergent', 'saturate'
%!    4,        [20 1],     false, true,     false,       true,  'nearest',  'saturate'
%!    2,        [0 2],      true,  false,    false,       true,  'floor',    'saturate'
%! };
%! overflows = 0;
%! for n = 1:rows (cases)
%!   [nSections, sz, hasGain, complexX, complexSos, trace, roundMode, overflowMode] = cases{n,:};
%!   what = sprintf ('case %d', n);
%!   qa = quantizerSet (n, roundMode, overflowMode);
%!   qb = quantizerSet (n, roundMode, overflowMode);
%!   rand ('state', 100 + n);
%!   fc = fractionlength (qa.c);
%!   sos = [randomDyadic([nSections 3], fc, 2), ones(nSections, 1), ...
%!          randomDyadic([nSections 2], fc, 1.5)];
%!   sos(1:2:end, 4) = 0.5;                # a division path in every other section
%!   if (complexSos)
%!     sos(:, [1 5]) += 1i * randomDyadic ([nSections 2], fc, 1);
%!   end
%!   x = randomDyadic (sz, 10, 6);
%!   if (complexX)
%!     x = complex (x, randomDyadic (sz, 10, 6));
%!   end
%!   nColumns = prod (sz(2:end));
%!   zi = randomDyadic ([3 nSections nColumns], 8, 1);
%!   g = [];  gainArgs = {};  gainRole = {};
%!   if (hasGain)
%!     g = randomDyadic (1, 8, 2);
%!     gainArgs = {g};  gainRole = {qa.gain};
%!   end
%!   call = [{sos}, gainArgs, {x, zi}, sectionRoles(qa), {qa.out}, gainRole];
%!   [yr, secondr, thirdr] = chainReference (sos, g, x, zi, qb, trace);
%!   if (trace)
%!     [y, second, third] = morviksos (call{:});
%!     assertSameBits (third, thirdr, [what ' counts']);
%!   else
%!     [y, second] = morviksos (call{:});
%!   end
%!   assertSameBits (y, yr, [what ' y']);
%!   assertSameBits (second, secondr, [what ' states']);
%!   assertSameCounts (qa, qb, what);
%!   overflows += noverflows (qa.m) + noverflows (qa.p) + noverflows (qa.s) ...
%!                + noverflows (qa.out) + noverflows (qa.gain);
%! end
%! assert (overflows > 100);              # the datapaths did saturate or wrap

## The gain product is exact before qgain rounds it: g = x = 1 + 2^-52 give
## 1 + 2^-51 + 2^-104, whose ceiling on a 2^-51 grid is 1 + 2^-50; the
## double product g*x would already have dropped the 2^-104. With 'none'
## as qgain the result is the double product, whatever the operands. qgain
## quantizes each real value once, real parts before imaginary parts. An
## identity section with 'none' quantizers passes the gain's output
## through unchanged.
%!test
%! unit = quantum.quantizer ('fixed', 'round', 'saturate', [16 14]);
%! none = quantum.quantizer ('none');
%! rand ('state', 7);  randn ('state', 7);
%! full = randn (20, 2) .* 2 .^ randi ([-30 30], 20, 2);
%! #  g           x                        qgain                                   expected                          overflows
%! cases = {
%!    1 + 2^-52,  [1 + 2^-52; 1],          {'fixed', 'ceil', 'saturate', [54 51]}, [1 + 2^-50; 1 + 2^-51],           0
%!    1 + 2^-52,  complex(1, 1 + 2^-52),  {'fixed', 'ceil', 'saturate', [54 51]}, complex(1 + 2^-51, 1 + 2^-50),  0
%!    pi,         full,                    {'none'},                               pi * full,                        0
%!    -0.75,      [3; -3],                 {'fixed', 'floor', 'saturate', [3 1]},  [-2; 1.5],                        2
%! };
%! for n = 1:rows (cases)
%!   [g, x, settings, expected, overflows] = cases{n,:};
%!   qgain = quantum.quantizer (settings{:});
%!   y = morviksos ([1 0 0 1 0 0], g, x, zeros (3, 1, columns (x)), ...
%!                  unit, none, none, none, none, none, none, qgain);
%!   assertSameBits (y, expected, sprintf ('case %d', n));
%!   assert ([noperations(qgain), noverflows(qgain)], ...
%!           [(1 + iscomplex (x)) * numel(x), overflows]);
%! end

## Every malformed call is refused with its own message before any
## quantizer has counted anything.
%!test
%! q = quantum.quantizer ('fixed', 'floor', 'saturate', [16 8]);
%! gone = quantum.quantizer ('fixed', 'floor', 'saturate', [16 8]);
%! delete (gone);
%! sos = [1 0 0 1 0.5 0; 1 1 0 1 0 0];
%! x = [1; 2];  zi = zeros (3, 2);
%! six = {q, q, q, q, q, q};
%! #  outputs  arguments                                                  message
%! cases = {
%!    1, {sos, x, zi, six{:}},                                             'Incorrect number of inputs: 10 without a gain, 12 with one'
%!    1, {sos, 1, x, zi, six{:}, q},                                       'Incorrect number of inputs'
%!    1, {sos(:, 1:5), x, zi, six{:}, q},                                  'SOS must be an L-by-6 full double matrix.*got a 2-by-5 double'
%!    1, {zeros(0, 6), x, zeros(3, 0), six{:}, q},                         'SOS must be an L-by-6'
%!    1, {single(sos), x, zi, six{:}, q},                                  'got a 2-by-6 single'
%!    1, {sparse(sos), x, zi, six{:}, q},                                  'SOS must be an L-by-6'
%!    1, {[sos; 1 0 0 0 1 0], x, zeros(3, 3), six{:}, q},                  'a0 = 0 in row 3 of SOS'
%!    1, {sos, [1 2], x, zi, six{:}, q, q},                                'G must be a real scalar'
%!    1, {sos, 1i, x, zi, six{:}, q, q},                                   'G must be a real scalar'
%!    1, {sos, int8(x), zi, six{:}, q},                                    'X and ZI must be full double arrays'
%!    1, {sos, x, single(zi), six{:}, q},                                  'X and ZI must be full double arrays'
%!    1, {sos, x, zeros(3, 1), six{:}, q},                                 'expected 3-by-2, got 3-by-1'
%!    1, {sos, [x x], zi, six{:}, q},                                      'expected 3-by-2-by-2, got 3-by-2'
%!    1, {sos, x, zeros(2, 2), six{:}, q},                                 'ZI must be 3-by-L-by-C'
%!    1, {sos, x, zi, q, q, q, 'q', q, q, q},                              'QMULT must be a quantum.quantizer, not a char'
%!    1, {sos, 1, x, zi, six{:}, q, struct()},                             'QGAIN must be a quantum.quantizer, not a struct'
%!    1, {sos, 1, x, zi, six{:}, 5, q},                                    'QOUT must be a quantum.quantizer, not a double'
%!    1, {sos, 1, x, zi, q, q, q, q, q, gone, q, q},                       'QSUM is no longer valid'
%!    3, {sos, 1, zeros(4, 0), zeros(3, 2, 0), six{:}, q, q},              'Trace mode needs at least one column of X'
%! };
%! for n = 1:rows (cases)
%!   [nOut, args, message] = cases{n,:};
%!   out = cell (1, nOut);
%!   try
%!     [out{:}] = morviksos (args{:});
%!     error ('case %d: no error', n);
%!   catch err
%!     assert (! isempty (regexp (err.message, ['^morviksos: .*' message], 'once')), ...
%!             'case %d: %s', n, err.message);
%!   end
%!   assert (noperations (q) == 0, 'case %d: a quantizer counted', n);
%! end

## A section output wider than a double is rounded once, by qout: with
## [64 62] sums, 0.5 - 2^-62 floors to 0.5 - 2^-15 (through a double it
## would round to 0.5 first).
%!test
%! q64 = quantum.quantizer ('fixed', 'floor', 'saturate', [64 62]);
%! qc = quantum.quantizer ('fixed', 'round', 'saturate', [16 14]);
%! qo = quantum.quantizer ('fixed', 'floor', 'saturate', [16 15]);
%! [y, zf] = morviksos ([1 -1 0 1 0 0], 0.5, [2^-62; 0; 0], qc, qc, qc, q64, q64, q64, qo);
%! assert (y, 0.5 - 2^-15);
%! assert (zf, [0.5; 2^-62; 0]);
