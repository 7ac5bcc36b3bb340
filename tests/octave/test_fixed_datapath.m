% Differential test of morvik's fixed-point datapath: the same random calls
% run on it and on the general kernels (forced with MORVIK_GENERAL_PATH=1),
% and every output and every count must agree bit for bit. The calls cover
% the five arithmetic cases, every round and overflow mode, word lengths 1
% to 64 with fraction lengths below zero and beyond the word length, unit,
% in-band, band-edge and non-unit leading coefficients, trace and normal
% mode, states off the grid, and inputs large enough to saturate and wrap.
% The counts compared include the range logs.

%!function q = randomFixed (w, mode, overflow)
%!  modes = {'ceil', 'convergent', 'fix', 'floor', 'nearest', 'round'};
%!  overflows = {'saturate', 'wrap'};
%!  if (nargin < 2)
%!    mode = modes{randi(6)};
%!    overflow = overflows{randi(2)};
%!  end
%!  kind = 'fixed';
%!  if (rand () < 0.2)
%!    kind = 'ufixed';
%!  end
%!  if (nargin < 1 || isempty (w))
%!    w = randi (64);
%!    if (rand () < 0.5)
%!      w = randi ([8 40]);
%!    end
%!  end
%!  ## Mostly a range of a few units, sometimes far from it either way.
%!  f = w - randi ([0 4]);
%!  if (rand () < 0.15)
%!    f = randi ([-8 w + 12]);
%!  end
%!  q = quantum.quantizer (kind, mode, overflow, [w f]);
%!endfunction

%!function v = randomValues (n, m, complexValued, scale, grid)
%!  v = scale * (2 * rand (n, m) - 1);
%!  if (! isempty (grid))
%!    v = round (v * 2^grid) / 2^grid;
%!  end
%!  if (complexValued)
%!    v = complex (v, randomValues (n, m, false, scale, grid));
%!  end
%!endfunction

%!function [outputs, counts] = runPath (general, args, q, nout)
%!  setenv ('MORVIK_GENERAL_PATH', general);
%!  for k = 1:numel (q)
%!    reset (q{k});
%!  end
%!  outputs = cell (1, nout);
%!  [outputs{:}] = morvik (args{:});
%!  ## The range logs by their bits, which keeps the sign of a zero.
%!  counts = cellfun (@(r) {[noverflows(r) nunderflows(r) noperations(r)], ...
%!                          num2hex([minlog(r) maxlog(r)])}, q, 'UniformOutput', false);
%!endfunction

%!function h = bits (v)
%!  h = {iscomplex(v), size(v), num2hex(real (v(:))), num2hex(imag (v(:)))};
%!endfunction

%!function checkCall (args, q, nout, what)
%!  [general, generalCounts] = runPath ('1', args, q, nout);
%!  [fast, fastCounts] = runPath ('0', args, q, nout);
%!  setenv ('MORVIK_GENERAL_PATH', '');
%!  for k = 1:nout
%!    if (! isequal (bits (general{k}), bits (fast{k})))
%!      error ('output %d differs: %s', k, what);
%!    end
%!  end
%!  if (! isequal (generalCounts, fastCounts))
%!    error ('counts differ: %s', what);
%!  end
%!endfunction

%!function randomCalls (seed, count)
%!  rand ('state', seed);
%!  for trial = 1:count
%!    arithmetic = randi (5); # AllReal, AllComplex, ComplexCoefficients, ComplexInput, ComplexStates
%!    complexCoefficients = any (arithmetic == [2 3]);
%!    complexInput = any (arithmetic == [2 4]);
%!    complexStates = arithmetic == 5 || (arithmetic > 1 && rand () < 0.5);
%!    qm = randomFixed ();  qp = randomFixed ();  qs = randomFixed ();
%!    if (rand () < 0.3)
%!      ## One round mode and one overflow mode for the three roles.
%!      qp = randomFixed ([], qm.RoundMode, qm.OverflowMode);
%!      qs = randomFixed ([], qm.RoundMode, qm.OverflowMode);
%!    end
%!    if (rand () < 0.1)
%!      qs = qp;
%!    end
%!    qc = quantum.quantizer ('fixed', 'nearest', 'saturate', [16 randi([8 15])]);
%!    nb = randi (4);  na = randi (4);  nStates = max (nb, na);
%!    cgrid = fractionlength (qc);
%!    if (rand () < 0.2)
%!      cgrid = [];  # unquantized doubles
%!    end
%!    b = randomValues (1, nb, complexCoefficients && rand () < 0.8, 1, cgrid);
%!    a = randomValues (1, na, complexCoefficients, 0.7 / max (na - 1, 1), cgrid);
%!    lead = rand ();
%!    e = eps (qc);
%!    if (lead < 0.4)
%!      a(1) = 1;
%!    elseif (lead < 0.5)
%!      a(1) = 1 + e * (2 * rand () - 1);   # in the band: taken as one
%!    elseif (lead < 0.6)
%!      a(1) = 1 + 2 * e * sign (rand () - 0.5);  # band edge: divides
%!    else
%!      a(1) = (0.5 + 2 * rand ()) * sign (rand () - 0.3);
%!    end
%!    if (complexCoefficients && rand () < 0.5)
%!      a(1) = a(1) + 1i * e * randi ([-2 2]);
%!    end
%!    nSamples = randi ([0 40]);  nColumns = randi (3);
%!    scale = 2 ^ randi ([-3 6]) * range (qm)(2);
%!    xgrid = fractionlength (qm);
%!    if (rand () < 0.3)
%!      xgrid = [];
%!    end
%!    x = randomValues (nSamples, nColumns, complexInput, scale, xgrid);
%!    zi = zeros (nStates, nColumns);
%!    if (rand () < 0.4)
%!      zi = randomValues (nStates, nColumns, false, scale, []);  # off every grid
%!    end
%!    if (complexStates)
%!      zi = complex (zi, randomValues (nStates, nColumns, false, scale, []) * (rand () < 0.5) + 0);
%!    end
%!    nout = 2;
%!    if (rand () < 0.3)
%!      nout = 3;
%!    end
%!    args = {b, a, x, zi, qc, qc, qc, qm, qp, qs};
%!    checkCall (args, {qm, qp, qs}, nout, sprintf ('seed %d trial %d', seed, trial));
%!  end
%!endfunction

%!test randomCalls (1, 700);
%!test randomCalls (2, 700);
%!test randomCalls (3, 700);

## Leads of extreme magnitude, both signs, whose quotients lie far beyond
## the product format (and beyond 64 bits of product steps): inputs near
## and beyond the sum range, wide ufixed multiplicands that wrap, and the
## three calls that once saturated or wrapped the quotient wrongly.
%!function extremeLeads (seed, count)
%!  rand ('state', seed);
%!  qc = quantum.quantizer ('fixed', 'floor', 'saturate', [16 15]);
%!  for trial = 1:count
%!    if (rand () < 0.4)
%!      w = randi ([35 64]);
%!      qm = quantum.quantizer ('ufixed', 'floor', 'wrap', [w randi([0 w - 35])]);
%!    else
%!      qm = randomFixed ();
%!    end
%!    qp = randomFixed ();  qs = randomFixed ();
%!    nb = randi (3);  na = randi (3);
%!    b = randomValues (1, nb, false, 1, 15);
%!    a = [2^randi([-70 30]) * sign(rand () - 0.5) * (1 + randi ([0 7]) / 8), ...
%!         randomValues(1, na - 1, false, 0.5, 15)];
%!    scale = 2 ^ randi ([-2 3]) * max (abs (range (qs)));
%!    x = randomValues (randi ([2 30]), randi (2), false, scale, fractionlength (qs));
%!    zi = zeros (max (na, nb), columns (x));
%!    checkCall ({b, a, x, zi, qc, qc, qc, qm, qp, qs}, {qm, qp, qs}, 2 + (rand () < 0.3), ...
%!               sprintf ('extreme lead, seed %d trial %d', seed, trial));
%!  end
%!endfunction

%!test
%! qc = quantum.quantizer ('fixed', 'floor', 'saturate', [16 15]);
%! q = quantum.quantizer ('fixed', 'floor', 'saturate', [16 0]);
%! checkCall ({1, [2^-60 0], [1000; 1000], [0; 0], qc, qc, qc, q, q, q}, {q}, 2, 'a(1) = 2^-60');
%! q = quantum.quantizer ('fixed', 'floor', 'saturate', [40 0]);
%! checkCall ({1, [2^-30 0], [2^38; 2^38], [0; 0], qc, qc, qc, q, q, q}, {q}, 3, 'a(1) = 2^-30');
%! qm = quantum.quantizer ('ufixed', 'floor', 'wrap', [50 9]);
%! qp = quantum.quantizer ('fixed', 'floor', 'saturate', [26 29]);
%! qs = quantum.quantizer ('fixed', 'floor', 'saturate', [16 15]);
%! checkCall ({0, [-1 0], [-2; -2], [0; 0], qc, qc, qc, qm, qp, qs}, {qm, qp, qs}, 2, 'ufixed wrap');
%!test extremeLeads (6, 600);

## The reference biquad's workload with every round and overflow mode, at
## word lengths where saturation and wrapping happen on every few samples.
%!test
%! n = (0:499)';
%! x = 0.5 * sin (0.01 * n) + 0.25 * sin (0.37 * n);
%! qc = quantum.quantizer ('fixed', 'nearest', 'saturate', [16 14]);
%! for mode = {'ceil', 'convergent', 'fix', 'floor', 'nearest', 'round'}
%!   for overflow = {'saturate', 'wrap'}
%!     qm = quantum.quantizer ('fixed', mode{1}, overflow{1}, [8 7]);
%!     qp = quantum.quantizer ('fixed', mode{1}, overflow{1}, [12 10]);
%!     qs = quantum.quantizer ('fixed', mode{1}, overflow{1}, [10 8]);
%!     for lead = [1 2]
%!       args = {[1/16 1/8 1/16], [lead -1.25 0.5], [x, -x], zeros(3, 2), qc, qc, qc, qm, qp, qs};
%!       checkCall (args, {qm, qp, qs}, 2, [mode{1} ' ' overflow{1}]);
%!       checkCall (args, {qm, qp, qs}, 3, [mode{1} ' ' overflow{1} ' trace']);
%!     end
%!   end
%! end

## Real calls of order 0 to 2 with unit and other leads, every round and
## overflow mode shared by the three roles, normal and trace mode: products and sums
## that round or are exact, zero and -0 coefficients, zeros among the
## inputs, states off the grid, and a call longer than a block.
%!test
%! rand ('state', 4);
%! modes = {'ceil', 'convergent', 'fix', 'floor', 'nearest', 'round'};
%! for mode = modes
%!   for overflow = {'saturate', 'wrap'}
%!     for na = 1:3
%!       for nb = 1:3
%!         qm = randomFixed (randi ([4 24]), mode{1}, overflow{1});
%!         qp = randomFixed (randi ([8 40]), mode{1}, overflow{1});
%!         qs = randomFixed (randi ([8 40]), mode{1}, overflow{1});
%!         qc = quantum.quantizer ('fixed', 'nearest', 'saturate', [12 randi([4 11])]);
%!         b = randomValues (1, nb, false, 1, fractionlength (qc));
%!         lead = [1 1 2 -1.5 0.75 -3](randi (6));  # one, or divided on integers
%!         a = [lead, randomValues(1, na - 1, false, 0.5, fractionlength (qc))];
%!         b(rand (1, nb) < 0.15) = -0;
%!         nSamples = randi ([1 60]);
%!         if (na == 3 && nb == 3)
%!           nSamples = 4200;
%!         end
%!         scale = 2 ^ randi ([-3 4]) * range (qm)(2);
%!         x = randomValues (nSamples, randi (2), false, scale, fractionlength (qs) + randi ([0 20]));
%!         x(rand (size (x)) < 0.1) = 0;
%!         zi = randomValues (max (na, nb), columns (x), false, scale, []);
%!         args = {b, a, x, zi, qc, qc, qc, qm, qp, qs};
%!         nout = 2 + (mod (na + nb, 2) == 0);  # trace mode for half the shapes
%!         checkCall (args, {qm, qp, qs}, nout, sprintf ('%s %s na %d nb %d', mode{1}, overflow{1}, na, nb));
%!       end
%!     end
%!   end
%!   ## Sums of 59 bits: inputs from below 2^52 steps (halves among them) to
%!   ## beyond 2^59 steps, which leave the loop sample by sample.
%!   q = quantum.quantizer ('fixed', mode{1}, 'wrap', [59 55]);
%!   qm = quantum.quantizer ('fixed', mode{1}, 'saturate', [16 14]);
%!   x = randomValues (300, 1, false, 40, 56) .* 2 .^ -randi ([0 30], 300, 1);
%!   checkCall ({[0.5 -0.25], [1 0.5 -0.25], x, zeros(3, 1), qc, qc, qc, qm, q, q}, {qm, q}, 2, ...
%!              [mode{1} ' wide sums']);
%! end

## Inputs the datapath hands to the general step sample by sample (NaN,
## Inf, values too far from the sum grid), among ordinary ones.
%!test
%! q = quantum.quantizer ('fixed', 'round', 'wrap', [16 12]);
%! x = [0.5; NaN; 1e-30; Inf; -3; 1e30; -Inf; 0.25];
%! for lead = [1 -1.5]
%!   checkCall ({[0.5 0.25], [lead 0.5], x, [0.1; 0], q, q, q, q, q, q}, {q}, 2, 'outliers');
%!   xc = complex (x, flipud (x));
%!   checkCall ({[0.5 0.25], [lead 0.5], xc, [0.1; 0], q, q, q, q, q, q}, {q}, 3, 'complex');
%! end

## Outputs of many values, which the datapath hands over to Octave as its
## own arrays: a column, in trace mode too, and a matrix, then one changed
## in place.
%!test
%! q = quantum.quantizer ('fixed', 'nearest', 'saturate', [16 14]);
%! x = 0.5 * sin (0.01 * (0:69999)');
%! args = {[1/16 1/8 1/16], [1 -1.25 0.5], x, zeros(3, 1), q, q, q, q, q, q};
%! for nout = 1:3
%!   checkCall (args, {q}, nout, sprintf ('column, %d outputs', nout));
%! end
%! args{3} = reshape (x, [], 2);
%! args{4} = zeros (3, 2);
%! checkCall (args, {q}, 2, 'two columns');
%! y = morvik (args{:});
%! first = y;
%! y(1) = 7;
%! assert (morvik (args{:}), first);
%! assert (y(2:end), first(2:end));

## Unquantized double coefficients on the order-2 loop, whose products need
## 128 bits: every round and overflow mode, products that round or are
## exact, normal and trace mode.
%!test
%! rand ('state', 5);
%! qc = quantum.quantizer ('fixed', 'nearest', 'saturate', [16 14]);
%! for mode = {'ceil', 'convergent', 'fix', 'floor', 'nearest', 'round'}
%!   for overflow = {'saturate', 'wrap'}
%!     for pw = [24 64]
%!       qm = randomFixed (randi ([12 24]), mode{1}, overflow{1});
%!       qp = randomFixed (pw, mode{1}, overflow{1});
%!       qs = randomFixed (randi ([24 40]), mode{1}, overflow{1});
%!       b = randomValues (1, 3, false, 1, []);
%!       a = [1, randomValues(1, 2, false, 0.45, [])];
%!       scale = 2 ^ randi ([-2 3]) * range (qm)(2);
%!       x = randomValues (300, 2, false, scale, fractionlength (qs));
%!       zi = randomValues (3, 2, false, scale, []);
%!       args = {b, a, x, zi, qc, qc, qc, qm, qp, qs};
%!       what = sprintf ('%s %s product %d', mode{1}, overflow{1}, pw);
%!       checkCall (args, {qm, qp, qs}, 2, what);
%!       checkCall (args, {qm, qp, qs}, 3, [what ' trace']);
%!     end
%!   end
%! end
