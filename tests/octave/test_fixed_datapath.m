% Differential test of morvik's fixed-point datapath: the same random calls
% run on it and on the general kernels (forced with MORVIK_GENERAL_PATH=1),
% and every output and every count must agree bit for bit. The calls cover
% the five arithmetic cases, every round and overflow mode, word lengths 1
% to 124 with fraction lengths below zero and beyond the word length, unit,
% in-band, band-edge and non-unit leading coefficients, trace and normal
% mode, states off the grid, and inputs large enough to saturate and wrap.
% The counts compared include the range logs.
%
% Every call also asserts which loop served it, as the module reports it in
% MORVIK_SERVED_PATH when MORVIK_REPORT_PATH is 1: the forced run on
% "general (forced)", the other on the path the test expects (the low-order
% loop, the block loop, or the general kernels for a stated reason). A call
% with no report fails, and each random test fails when a path it means to
% cover served none of its calls: a datapath that declined every call would
% pass the comparisons alone.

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

%!function [outputs, counts, served] = runPath (general, args, q, nout)
%!  setenv ('MORVIK_GENERAL_PATH', general);
%!  setenv ('MORVIK_SERVED_PATH', '');
%!  for k = 1:numel (q)
%!    reset (q{k});
%!  end
%!  outputs = cell (1, nout);
%!  try
%!    [outputs{:}] = morvik (args{:});
%!  catch err
%!    outputs = {err.message};
%!  end
%!  served = getenv ('MORVIK_SERVED_PATH');
%!  ## The range logs by their bits, which keeps the sign of a zero.
%!  counts = cellfun (@(r) {[noverflows(r) nunderflows(r) noperations(r)], ...
%!                          num2hex([minlog(r) maxlog(r)])}, q, 'UniformOutput', false);
%!endfunction

%!function h = bits (v)
%!  if (ischar (v))
%!    h = v;  # an error's message
%!  else
%!    h = {iscomplex(v), size(v), num2hex(real (v(:))), num2hex(imag (v(:)))};
%!  end
%!endfunction

## Runs the call on both paths and compares them bit for bit (a call that
## fails must fail alike); the forced run must report the general kernels,
## the other one expected, a path or a cell of the paths accepted. Returns
## the path that served the datapath's run.
%!function served = checkCall (args, q, nout, what, expected)
%!  setenv ('MORVIK_REPORT_PATH', '1');
%!  [general, generalCounts, forced] = runPath ('1', args, q, nout);
%!  [fast, fastCounts, served] = runPath ('0', args, q, nout);
%!  setenv ('MORVIK_GENERAL_PATH', '');
%!  setenv ('MORVIK_REPORT_PATH', '');
%!  if (numel (general) != numel (fast))
%!    error ('one path failed: %s', what);
%!  end
%!  for k = 1:numel (general)
%!    if (! isequal (bits (general{k}), bits (fast{k})))
%!      error ('output %d differs: %s', k, what);
%!    end
%!  end
%!  if (! isequal (generalCounts, fastCounts))
%!    error ('counts differ: %s', what);
%!  end
%!  if (isempty (forced) || isempty (served))
%!    error ('no path reported in MORVIK_SERVED_PATH: %s', what);
%!  end
%!  if (! strcmp (forced, 'general (forced)'))
%!    error ('MORVIK_GENERAL_PATH=1 ran on "%s": %s', forced, what);
%!  end
%!  if (! any (strcmp (served, cellstr (expected))))
%!    error ('served by "%s", expected "%s": %s', served, strjoin (cellstr (expected), '" or "'), what);
%!  end
%!endfunction

## Every path of paths served at least one of the calls whose paths are in
## served.
%!function assertServed (served, paths, what)
%!  missing = setdiff (paths, served);
%!  if (! isempty (missing))
%!    error ('%s: no call served by "%s"', what, strjoin (missing, '", "'));
%!  end
%!endfunction

## The lowest set bit and the top (the exponent e of 2^e above the
## magnitude) of the nonzero finite values, as the datapath's plan measures
## them; an empty set has low > top.
%!function [low, top] = spreadOf (v)
%!  v = abs ([real(v(:)); imag(v(:))]);
%!  v = v(isfinite (v) & v != 0);
%!  low = Inf;  top = -Inf;
%!  if (isempty (v))
%!    return;
%!  end
%!  [f, e] = log2 (v);
%!  m = uint64 (f * 2^53);  # the significand, an integer below 2^53
%!  lowestBit = bitand (m, bitcmp (m) + 1);
%!  low = min (e - 53 + log2 (double (lowestBit)));
%!  top = max (e);
%!endfunction

## The path the module takes for a call that the kernels accept, whose
## multiplicand, product and sum quantizers are fixed or ufixed
## formatQuantizers up to 124 bits and whose coefficients and states are
## finite, from the conditions fixed_datapath.h states: the general kernels
## for fewer than two samples, a -0 state, values too far apart (exact
## products or states beyond 125 bits, sums beyond 124) or grids out of
## range, the first that applies; the low-order loop for real calls of
## order 2 at most on int64 values (every format and value within 61 bits,
## sums up to 59 bits, a unit lead or one divided on integers: a
## quotient's numerator within 125 bits and a right shift of less than 72
## bits or one wider than the multiplicands), whatever their inputs; the
## block loop otherwise.
%!function path = expectedPath (args, nout)
%!  [b, a, x, zi, qc, ~, ~, qm, qp, qs] = args{:};
%!  realCall = isreal (b) && isreal (a) && isreal (x) && isreal (zi);
%!  trace = nout == 3;
%!  used = columns (x);
%!  if (trace)
%!    used = min (used, 1);
%!  end
%!  x = x(:, 1:used);
%!  zi = zi(:, 1:used);
%!  eM = -fractionlength (qm);  wM = wordlength (qm);
%!  eP = -fractionlength (qp);  wP = wordlength (qp);
%!  eS = -fractionlength (qs);  wS = wordlength (qs);
%!  topP = eP + wP;  topS = eS + wS;
%!  [cLow, cTop] = spreadOf ([b(:); a(2:end)(:)]);
%!  if (cLow > cTop)
%!    cLow = 0;  cTop = 0;
%!  end
%!  band = 2 * eps (qc);
%!  unit = imag (a(1)) == 0 && real (a(1)) > 1 - band && real (a(1)) < 1 + band;
%!  formatsGrid = min (eS, eP);
%!  widestSum = max (topS, topP);
%!  [zLow, zTop] = spreadOf (zi);
%!  if (unit)
%!    stateGrid = min (eS, zLow);  widestState = max (topS, zTop);
%!  else
%!    stateGrid = min ([eS, eP, zLow]);  widestState = max ([topS, topP, zTop]);
%!  end
%!  tooFar = cTop - cLow + wM > 125 || widestSum - formatsGrid > 124 ...
%!           || widestState - stateGrid > 125;
%!  gridOut = cLow + eM < -1074 || cLow + eM > 1023 || stateGrid < -1000;
%!  zeroStates = [real(zi(:)); imag(zi(:))];
%!  negativeZero = any (zeroStates == 0 & signbit (zeroStates));
%!  ## The first reason that applies, in the order of the header's list.
%!  reasons = {'general (too few samples)', 'general (state not served)', ...
%!             'general (values too far apart)', 'general (grid out of range)'};
%!  reasons = reasons([rows(x) * used < 2, negativeZero, tooFar, gridOut]);
%!  if (! isempty (reasons))
%!    path = reasons{1};
%!    return;
%!  end
%!  narrow = max ([wM wP wS]) <= 61 && widestState - stateGrid <= 61 ...
%!           && widestSum - formatsGrid <= 60;
%!  leadLow = spreadOf (a(1));
%!  shift = eM - eP + 1 - leadLow;
%!  dividesOnIntegers = shift + wM <= 125 && (shift > -72 || -shift >= wM);
%!  ## The order-N and complex loops take every input on the input grid.
%!  [xLow, xTop] = spreadOf (x);
%!  inputGrid = eS;
%!  if (xLow < eS && max (topS, xTop) - xLow <= 124)
%!    inputGrid = xLow;
%!  end
%!  ownLoop = narrow && wS <= 59 && xLow >= inputGrid && max (numel (b), numel (a)) <= 33;
%!  if (realCall && narrow && numel (b) <= 3 && numel (a) <= 3 && wS <= 59 ...
%!      && (unit || dividesOnIntegers))
%!    path = 'low-order loop';
%!  elseif (realCall && ownLoop && ! trace && (unit || dividesOnIntegers))
%!    path = 'order-N loop';
%!  elseif (! realCall && ownLoop && ! trace && cTop - cLow + wM <= 61)
%!    path = 'complex loop';
%!    if (! unit)
%!      ## The reciprocal's products, of q + 1 bits (q the number library's
%!      ## division precision) below 2^125 half steps of the product format.
%!      p = max ([wordlength(qc) wM wP wS]);
%!      q = max (2 * p + 64, 128);
%!      if (isreal (b) && isreal (a))
%!        r = 1 / a(1);
%!      else
%!        r = [real(a(1)), -imag(a(1))] / abs (a(1))^2;
%!      end
%!      r = r(r != 0);
%!      e = floor (log2 (abs (r)));
%!      margin = max (wM + eM - eP + e + 2);
%!      shift = eP - 1 - eM - e + q;
%!      if (q > 255 || any (shift < 0 | shift > 256) || margin > 125)
%!        path = 'block loop';
%!      elseif (margin >= 123)
%!        path = {'complex loop', 'block loop'};  # at the limit, as the doubles round
%!      end
%!    end
%!  else
%!    path = 'block loop';
%!  end
%!endfunction

## Random calls; with widest beyond 64, most roles take word lengths from 65
## to widest and the others any up to widest.
%!function randomCalls (seed, count, widest)
%!  if (nargin < 3)
%!    widest = 64;
%!  end
%!  width = @() [];
%!  if (widest > 64)
%!    width = @() {randi([65 widest]), randi(widest)}{1 + (rand () < 0.3)};
%!  end
%!  rand ('state', seed);
%!  served = cell (1, count);
%!  for trial = 1:count
%!    arithmetic = randi (5); # AllReal, AllComplex, ComplexCoefficients, ComplexInput, ComplexStates
%!    complexCoefficients = any (arithmetic == [2 3]);
%!    complexInput = any (arithmetic == [2 4]);
%!    complexStates = arithmetic == 5 || (arithmetic > 1 && rand () < 0.5);
%!    qm = randomFixed (width ());  qp = randomFixed (width ());  qs = randomFixed (width ());
%!    if (rand () < 0.3)
%!      ## One round mode and one overflow mode for the three roles.
%!      qp = randomFixed (width (), qm.RoundMode, qm.OverflowMode);
%!      qs = randomFixed (width (), qm.RoundMode, qm.OverflowMode);
%!    end
%!    if (rand () < 0.1)
%!      qs = qp;
%!    end
%!    qc = quantum.quantizer ('fixed', 'nearest', 'saturate', [16 randi([8 15])]);
%!    nb = randi (4);  na = randi (4);
%!    if (rand () < 0.3)
%!      nb = randi (17);  na = randi (17);  # orders to 16
%!    end
%!    nStates = max (nb, na);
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
%!    served{trial} = checkCall (args, {qm, qp, qs}, nout, sprintf ('seed %d trial %d', seed, trial), ...
%!                               expectedPath (args, nout));
%!  end
%!  paths = {'low-order loop', 'order-N loop', 'complex loop', 'block loop', ...
%!           'general (too few samples)'};
%!  if (widest > 64)
%!    paths = {'block loop', 'general (too few samples)', 'general (values too far apart)'};
%!  end
%!  assertServed (served, paths, sprintf ('seed %d', seed));
%!endfunction

%!test randomCalls (1, 700);
%!test randomCalls (2, 700);
%!test randomCalls (3, 700);
%!test randomCalls (7, 700, 124);

## Long calls on the order-N and complex loops, across the blocks of 4096
## samples: orders 3 to 16 and the four complex cases with unit, real and
## complex leads (divided on integers), random formats that saturate, wrap
## and underflow, and one object in every role on some calls (whose first
## zero the loops wait for).
%!function longCalls (seed, count)
%!  rand ('state', seed);
%!  qc = quantum.quantizer ('fixed', 'nearest', 'saturate', [16 14]);
%!  leads = {1, 2, -3, 0.75, 1 + 1i, 0.6 - 0.35i, 3i};
%!  for trial = 1:count
%!    arithmetic = randi (5); # AllReal, AllComplex, ComplexCoefficients, ComplexInput, ComplexStates
%!    complexCoefficients = any (arithmetic == [2 3]);
%!    complexInput = any (arithmetic == [2 4]);
%!    qm = randomFixed (randi ([8 24]));  qp = randomFixed (randi ([16 40]));
%!    qs = randomFixed (randi ([16 48]));
%!    if (rand () < 0.2)
%!      qp = qm;  qs = qm;
%!    end
%!    order = randi ([2 16]);
%!    nb = randi (order + 1);  na = order + 1;
%!    if (rand () < 0.5)
%!      [nb, na] = deal (na, nb);
%!    end
%!    b = randomValues (1, nb, complexCoefficients, 1, 14);
%!    a = randomValues (1, na, complexCoefficients, 0.9 / max (na - 1, 1), 14);
%!    lead = leads{randi (numel (leads) - 3 * ! complexCoefficients)};
%!    a(1) = lead;
%!    nSamples = randi ([100 4200]);
%!    if (trial == 1)
%!      nSamples = 4096 + 17;
%!    end
%!    x = randomValues (nSamples, 1, complexInput, 2 ^ randi ([-3 4]) * range (qm)(2), fractionlength (qm));
%!    zi = randomValues (max (na, nb), 1, arithmetic > 1, range (qm)(2), fractionlength (qm));
%!    args = {b, a, x, zi, qc, qc, qc, qm, qp, qs};
%!    expected = expectedPath (args, 2);
%!    what = sprintf ('long call, seed %d trial %d', seed, trial);
%!    checkCall (args, {qm, qp, qs}, 2, what, expected);
%!    if (! any (strcmp (expected, {'order-N loop', 'low-order loop', 'complex loop'})))
%!      error ('%s: expected "%s", not one of the loops this test means to cover', what, ...
%!             strjoin (cellstr (expected), '" or "'));
%!    end
%!  end
%!endfunction

%!test longCalls (7, 60);

## Each reason for which the general kernels serve a call, on a call that
## has that reason alone, beside a served call at the limit where there is
## one: the quantizers the datapath takes (fixed and ufixed up to 124 bits,
## fraction lengths up to +-900, not the unit variant), coefficients and
## states it takes (finite, no -0 state), values close enough together,
## the products' grid within the doubles' exponents and the states' from
## 2^-1000, a call the kernels accept, and two samples filtered (trace mode
## filters the first column only).
%!test
%! q = quantum.quantizer ('fixed', 'floor', 'saturate', [16 12]);
%! b = [0.5 0.25];  a = [1 -0.5];  x = [0.5; -0.25; 1.5];  z = [0; 0];
%! wide = quantum.quantizer ('fixed', 'floor', 'saturate', [64 60]);
%! widest = quantum.quantizer ('ufixed', 'floor', 'saturate', [124 110]);
%! wider = quantum.quantizer ('fixed', 'floor', 'saturate', [125 110]);
%! float = quantum.quantizer ('float', 'floor', [80 8]);  # beyond the float loop too
%! unit = quantum.unitquantizer ('fixed', 'floor', 'saturate', [16 12]);
%! fine = quantum.quantizer ('ufixed', 'floor', 'saturate', [16 900]);
%! finer = quantum.quantizer ('ufixed', 'floor', 'saturate', [16 901]);
%! coarse = quantum.quantizer ('fixed', 'floor', 'saturate', [16 -900]);
%! coarser = quantum.quantizer ('fixed', 'floor', 'saturate', [16 -901]);
%! manySteps = quantum.quantizer ('fixed', 'floor', 'saturate', [64 -8]);
%! fineSums = quantum.quantizer ('fixed', 'floor', 'saturate', [16 76]);
%! coarseSteps = quantum.quantizer ('fixed', 'floor', 'saturate', [16 -30]);
%! tiny = quantum.quantizer ('fixed', 'floor', 'saturate', [16 900]);
%! cases = {
%!   % b, a, x, zi, multiplicand, product, sum, outputs, path
%!   b, a, x, z, q, q, q, 2, 'low-order loop'
%!   b, a, x(1), z, q, q, q, 2, 'general (too few samples)'
%!   b, a, x(1:0), z, q, q, q, 2, 'general (too few samples)'
%!   b, a, x(1, [1 1]), [z z], q, q, q, 2, 'low-order loop'
%!   b, a, x(1, [1 1]), [z z], q, q, q, 3, 'general (too few samples)'
%!   b, a, x, z, wide, wide, wide, 2, 'block loop'
%!   b, a, x, z, q, widest, q, 2, 'block loop'
%!   b, a, x, z, q, wider, q, 2, 'general (role not served)'
%!   b, a, x, z, float, q, q, 2, 'general (role not served)'
%!   b, a, x, z, q, q, unit, 2, 'general (role not served)'
%!   b, a, x, z, fine, q, q, 2, 'low-order loop'
%!   b, a, x, z, finer, q, q, 2, 'general (role not served)'
%!   b, a, x, z, coarse, q, q, 2, 'low-order loop'
%!   b, a, x, z, coarser, q, q, 2, 'general (role not served)'
%!   [NaN 0.25], a, x, z, q, q, q, 2, 'general (coefficient not served)'
%!   b, [1 Inf], x, z, q, q, q, 2, 'general (coefficient not served)'
%!   b, [-Inf 0.5], x, z, q, q, q, 3, 'general (coefficient not served)'
%!   b, a, x, [NaN; 0], q, q, q, 2, 'general (state not served)'
%!   b, a, x, [0; -Inf], q, q, q, 3, 'general (state not served)'
%!   b, a, x, [-0; 0], q, q, q, 2, 'general (state not served)'
%!   b, a, x, complex([0.25; 0], [0; -0.5]), q, q, q, 2, 'complex loop'
%!   b, a, x, complex([0.25; 0], [0; -0.5]), q, q, q, 3, 'block loop'
%!   b, a, x, complex([0.25; 0], [0; -0]), q, q, q, 2, 'general (state not served)'
%!   [2^-109 0.5], a, x, z, q, q, q, 2, 'low-order loop'
%!   [2^-110 0.5], a, x, z, q, q, q, 2, 'general (values too far apart)'
%!   b, a, x, z, q, manySteps, fineSums, 2, 'general (values too far apart)'
%!   b, a, x, [2^70; 2^-54], q, q, q, 2, 'block loop'
%!   b, a, x, [2^70; 2^-55], q, q, q, 2, 'general (values too far apart)'
%!   [2^-1065 2^-1066], 1, x, z, q, q, q, 2, 'general (grid out of range)'
%!   [2^-1061 2^-1062], 1, x, z, q, q, q, 2, 'low-order loop'
%!   [2^1000 2^999], 1, x, z, coarseSteps, q, q, 2, 'general (grid out of range)'
%!   b, a, x, [2^-1000; 0], q, tiny, tiny, 2, 'block loop'
%!   b, a, x, [2^-1001; 0], q, tiny, tiny, 2, 'general (grid out of range)'
%!   b, a, x, [0; 0; 0], q, q, q, 2, 'general (kernel error)'
%!   b, [0 -0.5], x, z, q, q, q, 2, 'general (kernel error)'
%! };
%! for c = 1:rows (cases)
%!   [b, a, x, zi, qm, qp, qs, nout, path] = cases{c, :};
%!   checkCall ({b, a, x, zi, q, q, q, qm, qp, qs}, {qm, qp, qs}, nout, sprintf ('case %d', c), path);
%! end

## Real calls without samples, whose outputs the module gives from zi
## without the kernels: every state value a double can hold, NaNs of any
## sign and payload, columns of none to several, N-d x, one output or two,
## and the kernel errors, which stay the kernels'.
%!test
%! q = quantum.quantizer ('fixed', 'floor', 'saturate', [16 12]);
%! qs = quantum.quantizer ('fixed', 'nearest', 'wrap', [40 30]);
%! b = [0.25 0.5 0.25];  a = [1 -0.5 0.25];
%! odd = [-0; 2^-1074; -realmin; realmax; -Inf; Inf; 2^-1000 * (1 + 2^-52); pi];
%! nans = hex2num ({'7ff8000000000000'; 'fff8000000000000'; '7ff0000000000001'; 'fff4000000000123'});
%! few = 'general (too few samples)';
%! cases = {
%!   % b, a, x, zi, outputs, path
%!   b, a, zeros(0, 1), [0.25; -0.5; 0], 2, few
%!   b, a, zeros(0, 1), [0.25; -0.5; 0], 1, few
%!   b, a, zeros(0, 3), reshape([odd; 0], 3, 3), 2, few
%!   b, a, zeros(0, 4), reshape([odd; nans], 3, 4), 2, few
%!   b, a, zeros(0, 2, 2), reshape([odd; nans], 3, 2, 2), 2, few
%!   b, a, zeros(0, 0), zeros(3, 0), 2, few
%!   b, a, zeros(0, 0), zeros(5, 0), 2, few
%!   b, [1e-5 0.5], zeros(0, 1), [1; 2; 3], 2, few
%!   b, a, zeros(0, 1), [0; 0], 2, 'general (kernel error)'
%!   b, [0 0.5], zeros(0, 1), [0; 0; 0], 2, 'general (kernel error)'
%! };
%! for c = 1:rows (cases)
%!   [b, a, x, zi, nout, path] = cases{c, :};
%!   checkCall ({b, a, x, zi, q, q, q, q, q, qs}, {q, qs}, nout, sprintf ('no samples, case %d', c), path);
%! end

## Leads of extreme magnitude, both signs, whose quotients lie far beyond
## the product format (and beyond 64 bits of product steps): inputs near
## and beyond the sum range, wide ufixed multiplicands that wrap, and the
## three calls that once saturated or wrapped the quotient wrongly.
%!function extremeLeads (seed, count)
%!  rand ('state', seed);
%!  qc = quantum.quantizer ('fixed', 'floor', 'saturate', [16 15]);
%!  served = cell (1, count);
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
%!    args = {b, a, x, zi, qc, qc, qc, qm, qp, qs};
%!    nout = 2 + (rand () < 0.3);
%!    served{trial} = checkCall (args, {qm, qp, qs}, nout, ...
%!                               sprintf ('extreme lead, seed %d trial %d', seed, trial), ...
%!                               expectedPath (args, nout));
%!  end
%!  assertServed (served, {'low-order loop', 'block loop'}, sprintf ('extreme leads, seed %d', seed));
%!endfunction

%!test
%! qc = quantum.quantizer ('fixed', 'floor', 'saturate', [16 15]);
%! q = quantum.quantizer ('fixed', 'floor', 'saturate', [16 0]);
%! checkCall ({1, [2^-60 0], [1000; 1000], [0; 0], qc, qc, qc, q, q, q}, {q}, 2, 'a(1) = 2^-60', ...
%!            'low-order loop');
%! q = quantum.quantizer ('fixed', 'floor', 'saturate', [40 0]);
%! checkCall ({1, [2^-30 0], [2^38; 2^38], [0; 0], qc, qc, qc, q, q, q}, {q}, 3, 'a(1) = 2^-30', ...
%!            'low-order loop');
%! qm = quantum.quantizer ('ufixed', 'floor', 'wrap', [50 9]);
%! qp = quantum.quantizer ('fixed', 'floor', 'saturate', [26 29]);
%! qs = quantum.quantizer ('fixed', 'floor', 'saturate', [16 15]);
%! checkCall ({0, [-1 0], [-2; -2], [0; 0], qc, qc, qc, qm, qp, qs}, {qm, qp, qs}, 2, 'ufixed wrap', ...
%!            'low-order loop');
%!test extremeLeads (6, 600);

## A lead of -3·2^-109 or 3·2^-109: the quotient km·2^shift / 3 of a
## multiplicand km at the ends of its range takes 125 bits with a 15-bit
## multiplicand, and up to 128 with wider ones. To 125 bits the low-order
## loop divides on integers; beyond, the block loop divides through the
## number library. Products that wrap keep the quotient's low bits.
%!test
%! qc = quantum.quantizer ('fixed', 'floor', 'saturate', [16 15]);
%! for w = 15:18
%!   path = {'low-order loop', 'block loop'}{1 + (w > 15)};
%!   for mode = {'floor', 'nearest'}
%!     for overflow = {'wrap', 'saturate'}
%!       qm = quantum.quantizer ('fixed', mode{1}, 'saturate', [w 0]);
%!       qp = quantum.quantizer ('fixed', mode{1}, overflow{1}, [60 0]);
%!       qs = quantum.quantizer ('fixed', mode{1}, 'saturate', [w + 2 0]);
%!       x = [-2^(w - 1); 2^(w - 1) - 1; -2^(w - 1) + 1; 2^(w - 2); 3];
%!       for lead = [-3 3] * 2^-109
%!         args = {[0.5 0.25], [lead -0.5], x, [0; 0], qc, qc, qc, qm, qp, qs};
%!         what = sprintf ('lead %d*2^-109, multiplicand of %d bits, %s %s', lead * 2^109, w, ...
%!                         mode{1}, overflow{1});
%!         checkCall (args, {qm, qp, qs}, 2 + (lead > 0), what, path);
%!       end
%!     end
%!   end
%! end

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
%!       checkCall (args, {qm, qp, qs}, 2, [mode{1} ' ' overflow{1}], 'low-order loop');
%!       checkCall (args, {qm, qp, qs}, 3, [mode{1} ' ' overflow{1} ' trace'], 'low-order loop');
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
%! served = {};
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
%!         served{end+1} = checkCall (args, {qm, qp, qs}, nout, ...
%!                                    sprintf ('%s %s na %d nb %d', mode{1}, overflow{1}, na, nb), ...
%!                                    expectedPath (args, nout));
%!       end
%!     end
%!   end
%!   ## Sums of 59 bits: inputs from below 2^52 steps (halves among them) to
%!   ## beyond 2^59 steps, which leave the loop sample by sample.
%!   q = quantum.quantizer ('fixed', mode{1}, 'wrap', [59 55]);
%!   qm = quantum.quantizer ('fixed', mode{1}, 'saturate', [16 14]);
%!   x = randomValues (300, 1, false, 40, 56) .* 2 .^ -randi ([0 30], 300, 1);
%!   checkCall ({[0.5 -0.25], [1 0.5 -0.25], x, zeros(3, 1), qc, qc, qc, qm, q, q}, {qm, q}, 2, ...
%!              [mode{1} ' wide sums'], 'low-order loop');
%! end
%! assertServed (served, {'low-order loop', 'block loop'}, 'order 0 to 2');

## Inputs the datapath hands to the general step sample by sample (NaN,
## Inf, values too far from the sum grid or, for the low-order loop, off its
## input grid: 1e-30 and 2^-80 + 2^-100), among ordinary ones, on each loop.
%!test
%! q = quantum.quantizer ('fixed', 'round', 'wrap', [16 12]);
%! x = [0.5; NaN; 1e-30; Inf; -3; 1e30; -Inf; 0.25; 2^-80 + 2^-100; 2^-70; -0; 2^-40];
%! for lead = [1 -1.5]
%!   checkCall ({[0.5 0.25], [lead 0.5], x, [0.1; 0], q, q, q, q, q, q}, {q}, 2, 'outliers', ...
%!              'low-order loop');
%!   checkCall ({[0.5 0.25], [lead 0.5], x, [0.1; 0], q, q, q, q, q, q}, {q}, 3, 'outliers, trace', ...
%!              'low-order loop');
%!   checkCall ({[0.5 0.25 0 0.125], [lead 0.5], x, [0.1; 0; 0; 0], q, q, q, q, q, q}, {q}, 2, ...
%!              'outliers, order 3', 'block loop');
%!   xc = complex (x, flipud (x));
%!   checkCall ({[0.5 0.25], [lead 0.5], xc, [0.1; 0], q, q, q, q, q, q}, {q}, 3, 'complex', 'block loop');
%! end

## Outputs of many values, which the datapath hands over to Octave as its
## own arrays: a column, in trace mode too, and a matrix, then one changed
## in place.
%!test
%! q = quantum.quantizer ('fixed', 'nearest', 'saturate', [16 14]);
%! x = 0.5 * sin (0.01 * (0:69999)');
%! args = {[1/16 1/8 1/16], [1 -1.25 0.5], x, zeros(3, 1), q, q, q, q, q, q};
%! for nout = 1:3
%!   checkCall (args, {q}, nout, sprintf ('column, %d outputs', nout), 'low-order loop');
%! end
%! args{3} = reshape (x, [], 2);
%! args{4} = zeros (3, 2);
%! checkCall (args, {q}, 2, 'two columns', 'low-order loop');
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
%! served = {};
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
%!       served{end+1} = checkCall (args, {qm, qp, qs}, 2, what, expectedPath (args, 2));
%!       served{end+1} = checkCall (args, {qm, qp, qs}, 3, [what ' trace'], expectedPath (args, 3));
%!     end
%!   end
%! end
%! assertServed (served, {'low-order loop'}, 'unquantized coefficients');

## A biquad whose sum quantizer has the format and round mode of the
## multiplicand's and product's and another overflow mode, or their
## overflow mode and another round mode, with sums that overflow: the
## low-order loop reads each role's modes. The sum's own mode must show in
## the results.
%!test
%! n = (0:199)';
%! ## On half the sum step: the sums round, and tie on every other sample.
%! x = round (2^9 * (3 * sin (0.05 * n) + 2 * sin (0.9 * n))) / 2^9;
%! qc = quantum.quantizer ('fixed', 'nearest', 'saturate', [16 14]);
%! cases = {
%!   % multiplicand and product, sum
%!   {'floor', 'saturate'},    {'floor', 'wrap'}
%!   {'nearest', 'wrap'},      {'nearest', 'saturate'}
%!   {'floor', 'saturate'},    {'ceil', 'saturate'}
%!   {'nearest', 'wrap'},      {'fix', 'wrap'}
%!   {'convergent', 'saturate'}, {'round', 'saturate'}
%! };
%! for c = 1:rows (cases)
%!   qm = quantum.quantizer ('fixed', cases{c, 1}{:}, [12 8]);
%!   qp = quantum.quantizer ('fixed', cases{c, 1}{:}, [12 8]);
%!   qs = quantum.quantizer ('fixed', cases{c, 2}{:}, [12 8]);
%!   args = {[0.25 0.5 0.25], [1 -1.5 0.75], x, zeros(3, 1), qc, qc, qc, qm, qp, qs};
%!   what = sprintf ('sum %s %s', cases{c, 2}{:});
%!   checkCall (args, {qm, qp, qs}, 2, what, 'low-order loop');
%!   assert (noverflows (qs) > 0, what);
%!   checkCall (args, {qm, qp, qs}, 3, [what ' trace'], 'low-order loop');
%!   shared = args;
%!   shared{10} = quantum.quantizer ('fixed', cases{c, 1}{:}, [12 8]);
%!   assert (! isequal (morvik (args{:}), morvik (shared{:})), what);
%! end

## A product whose operands' significands take 128 bits together,
## (2^53 - 1)·(2^75 - 1), above 2^127: the state 2^75 - 1 is built from
## 2^75 and -1, and the output's other product cancels all but the low
## bits, so that any bit the product lost shows in y. With 'none' products
## and sums the general kernels serve the call.
%!test
%! qc = quantum.quantizer ('fixed', 'floor', 'saturate', [16 14]);
%! q = quantum.quantizer ('none');
%! ones53 = 2^53 - 1;
%! args = {[ones53 -ones53], [1 -1], [2^75; -1], [0; 0], qc, qc, qc, q, q, q};
%! checkCall (args, {q}, 2, '128-bit product', 'general (role not served)');
%! assert (num2hex (morvik (args{:})), num2hex ([ones53 * 2^75; -ones53]));

## 'ceil' and 'fix' with sums of 54 to 59 bits, whose inputs lie on the sum
## grid between 2^52 and 2^53 steps, odd and even, of both signs (and a few
## beyond, and a half below): the low-order loop splits an input there
## with no fraction. A multiplicand as wide as the sum keeps every step of
## the sum in y.
%!test
%! qc = quantum.quantizer ('fixed', 'nearest', 'saturate', [16 14]);
%! k = [2^52; 2^52 + 1; 2^52 + 2; 3 * 2^51 + 1; 3 * 2^51; 2^53 - 2; 2^53 - 1; ...
%!      2^53; 2^53 + 2; 2^52 - 0.5; 2^58 - 2];
%! for mode = {'ceil', 'fix'}
%!   for w = 54:59
%!     f = w - 4;
%!     q = quantum.quantizer ('fixed', mode{1}, 'wrap', [w f]);
%!     qm = quantum.quantizer ('fixed', mode{1}, 'wrap', [w f]);
%!     x = [k; -k; -flipud(k); flipud(k)] * 2^-f;
%!     args = {[0.5 0.25], [1 -0.25], x, [0; 0], qc, qc, qc, qm, q, q};
%!     checkCall (args, {qm, q}, 2, sprintf ('%s, %d-bit sums', mode{1}, w), 'low-order loop');
%!   end
%! end

## A unitquantizer in the multiplicand, the product or the sum role, and in
## all three, shown values within eps of 1 (and beside them values that are
## not): those become exactly 1. The general kernels serve every such call.
%!test
%! qc = quantum.quantizer ('fixed', 'floor', 'saturate', [16 14]);
%! q = quantum.quantizer ('fixed', 'floor', 'saturate', [24 20]);
%! u = quantum.unitquantizer ('fixed', 'floor', 'saturate', [16 15]);
%! near = [1 - 2^-16; 1 + 2^-17; 0.5; 1 - 2^-15; 1];
%! cases = {
%!   % b, a, x, multiplicand, product, sum, y
%!   1, 1, near, q, q, u, [1; 1; 0.5; 1 - 2^-15; 1]
%!   [0 1], [1 0], near, u, q, q, [0; 1; 1; 0.5; 1 - 2^-15]
%!   0.5, 1, 2 * near, q, u, q, [1; 1; 0.5; 1 - 2^-15; 1]
%!   1, 1, near, u, u, u, [1; 1; 0.5; 1 - 2^-15; 1]
%! };
%! for c = 1:rows (cases)
%!   [b, a, x, qm, qp, qs, expected] = cases{c, :};
%!   zi = zeros (max (numel (b), numel (a)), 1);
%!   args = {b, a, x, zi, qc, qc, qc, qm, qp, qs};
%!   checkCall (args, {qm, qp, qs}, 2, sprintf ('unit quantizer, case %d', c), ...
%!              'general (role not served)');
%!   assert (num2hex (morvik (args{:})), num2hex (expected));
%! end

## Zero coefficients of either sign with a negative first sample: the
## first product the product quantizer is shown is a zero whose sign is
## the coefficient's times the state's, and its range log keeps it.
%!test
%! qc = quantum.quantizer ('fixed', 'floor', 'saturate', [16 14]);
%! x = [-1.5; 0.5; -0.25; 0];
%! for mode = {'floor', 'ceil'}
%!   for b = {0, -0, [0 -0], [-0 0.5]}
%!     for a = {1, [1 0], [1 -0], 2}
%!       qm = quantum.quantizer ('fixed', mode{1}, 'saturate', [16 12]);
%!       qp = quantum.quantizer ('fixed', mode{1}, 'saturate', [16 12]);
%!       qs = quantum.quantizer ('fixed', mode{1}, 'saturate', [16 12]);
%!       zi = zeros (max (numel (b{1}), numel (a{1})), 1);
%!       for first = [-1.5 -2^-20]
%!         x(1) = first;
%!         args = {b{1}, a{1}, x, zi, qc, qc, qc, qm, qp, qs};
%!         what = sprintf ('1/b %s, a %s, x(1) %g, %s', mat2str (1 ./ b{1}), mat2str (a{1}), first, ...
%!                         mode{1});
%!         checkCall (args, {qm, qp, qs}, 2, what, 'low-order loop');
%!         checkCall (args, {qm, qp, qs}, 3, [what ' trace'], 'low-order loop');
%!       end
%!     end
%!   end
%! end
%! ## b = +0 times -1.5: the product quantizer's log is [-0 -0]; b = -0: [+0 +0].
%! x(1) = -1.5;
%! for b = [0 -0]
%!   qp = quantum.quantizer ('fixed', 'floor', 'saturate', [16 12]);
%!   morvik (b, 1, x, 0, qc, qc, qc, qc, qp, qc);
%!   assert (num2hex ([minlog(qp) maxlog(qp)]), num2hex (-b * [1 1]));
%! end

## Wide words on a 20th-order filter, more states than the int128 block
## keeps beside it, with inputs that overflow the multiplicands: every round
## mode, wrapping and saturating, a unit lead and one divided on integers.
%!test
%! rand ('state', 8);
%! qc = quantum.quantizer ('fixed', 'round', 'saturate', [16 14]);
%! b = quantize (qc, 0.2 * (2 * rand (1, 21) - 1));
%! for mode = {'ceil', 'convergent', 'fix', 'floor', 'nearest', 'round'}
%!   for overflow = {'saturate', 'wrap'}
%!     w = randi ([70 110]);
%!     qm = quantum.quantizer ('fixed', mode{1}, overflow{1}, [w - 20, w - 24]);
%!     q = quantum.quantizer ('ufixed', mode{1}, overflow{1}, [w, w - 8]);
%!     if (rand () < 0.5)
%!       q = quantum.quantizer ('fixed', mode{1}, overflow{1}, [w, w - 6]);
%!     end
%!     a = [[1 -2](randi (2)), quantize(qc, 0.1 * (2 * rand (1, 20) - 1))];
%!     x = 40 * (2 * rand (300, 2) - 1);
%!     args = {b, a, x, zeros(21, 2), qc, qc, qc, qm, q, q};
%!     checkCall (args, {qm, q}, 2, sprintf ('order 20, %d bits, %s %s', w, mode{1}, overflow{1}), ...
%!                'block loop');
%!   end
%! end
