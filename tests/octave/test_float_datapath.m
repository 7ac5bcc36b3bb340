% Differential test of morvik's float loop: the same random calls run on it
% and on the general kernels (forced with MORVIK_GENERAL_PATH=1), and every
% output, every count and every range log must agree bit for bit. The calls
% draw float [w e] formats of 1 to 52 fraction bits, single and double for
% the multiplicand, product and sum quantizers (now and then a fixed or
% ufixed one of up to 53 bits among them), every round and overflow mode,
% the five arithmetic cases, unit and other leading coefficients, normal and
% trace mode, and inputs and states from the formats' subnormals to beyond
% realmax, with NaN, +-Inf and zeros of both signs among them.
%
% Every call also asserts what served it, as the module reports it in
% MORVIK_SERVED_PATH when MORVIK_REPORT_PATH is 1: the forced run
% "general (forced)", the other the float loop or the general kernels for
% the reason float_datapath.h gives.

%!function [outputs, counts, served, threads] = runPath (general, args, q, nout)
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
%!  threads = str2double (getenv ('MORVIK_SERVED_THREADS'));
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

## The threads a call on the float loop takes, as the test's environment
## sets them (ctest runs this file with MORVIK_THREADS=1, and again with
## three threads and MORVIK_SAMPLES_PER_THREAD=1): one in trace mode, else
## one per column up to MORVIK_THREADS; NaN where the environment does not
## say.
%!function n = expectedThreads (args, nout)
%!  configured = str2double (getenv ('MORVIK_THREADS'));
%!  if (nout == 3 || configured == 1)
%!    n = 1;
%!  elseif (strcmp (getenv ('MORVIK_SAMPLES_PER_THREAD'), '1') && configured > 1)
%!    n = min (configured, prod (size (args{3})(2:end)));
%!  else
%!    n = NaN;
%!  end
%!endfunction

## Runs the call on both paths and compares them bit for bit; the forced run
## must report the general kernels, the other the path expected, and a call
## on the float loop the threads expected. Returns the path that served the
## second run.
%!function served = checkCall (args, q, nout, what, expected)
%!  setenv ('MORVIK_REPORT_PATH', '1');
%!  [general, generalCounts, forced] = runPath ('1', args, q, nout);
%!  [fast, fastCounts, served, threads] = runPath ('0', args, q, nout);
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
%!  if (! strcmp (forced, 'general (forced)'))
%!    error ('MORVIK_GENERAL_PATH=1 ran on "%s": %s', forced, what);
%!  end
%!  if (! strcmp (served, expected))
%!    error ('served by "%s", expected "%s": %s', served, expected, what);
%!  end
%!  wanted = expectedThreads (args, nout);
%!  if (strcmp (served, 'float loop') && ! isnan (wanted) && threads != wanted)
%!    error ('%d threads served, expected %d: %s', threads, wanted, what);
%!  end
%!endfunction

%!function s = named (q)
%!  s = sprintf ('%s [%d %d] %s %s', q.Mode, q.Format, q.RoundMode, q.OverflowMode);
%!endfunction

%!function q = randomFloat (mode, overflow)
%!  kind = randi (10);
%!  if (kind <= 6)
%!    e = randi ([2 11]);
%!    m = randi ([1 30]);
%!    if (rand () < 0.3)
%!      m = randi ([40 52]);
%!    end
%!    q = quantum.quantizer ('float', mode, overflow, [m + e + 1, e]);
%!  elseif (kind <= 8)
%!    q = quantum.quantizer ('single', mode, overflow);
%!  else
%!    q = quantum.quantizer ('double', mode, overflow);
%!  end
%!endfunction

%!function q = randomFixed (mode, overflow)
%!  kinds = {'fixed', 'ufixed'};
%!  w = randi (53);
%!  q = quantum.quantizer (kinds{randi(2)}, mode, overflow, [w, w - randi([-2 6])]);
%!endfunction

## The exponent of the largest and of the smallest nonzero magnitude q holds.
%!function [top, bottom] = spanOf (q)
%!  top = log2 (realmax (q));
%!  if (any (strcmp (q.Mode, {'fixed', 'ufixed'})))
%!    bottom = -fractionlength (q);
%!  else
%!    bottom = log2 (realmin (q)) - fractionlength (q);
%!  end
%!endfunction

## n by m values of magnitudes from a few steps below 2^bottom to a few
## above 2^top, log-uniform, with a few significant bits or 53, and now and
## then a zero of either sign, +-Inf or NaN.
%!function v = randomValues (n, m, top, bottom, complexValued)
%!  e = bottom - 3 + (top - bottom + 6) * rand (n, m);
%!  e = min (max (e, -1070), 1020);
%!  f = 1 + rand (n, m);
%!  few = rand (n, m) < 0.5;
%!  f(few) = round (f(few) * 8) / 8;
%!  v = sign (rand (n, m) - 0.5) .* f .* 2 .^ floor (e);
%!  special = rand (n, m);
%!  v(special < 0.02) = 0;
%!  v(special >= 0.02 & special < 0.04) = -0;
%!  v(special >= 0.04 & special < 0.05) = Inf;
%!  v(special >= 0.05 & special < 0.06) = -Inf;
%!  v(special >= 0.06 & special < 0.07) = NaN;
%!  if (complexValued)
%!    v = complex (v, randomValues (n, m, top, bottom, false));
%!  end
%!endfunction

## The path the module takes for a call the kernels accept, from
## float_datapath.h's conditions (after the fixed-point datapath, which
## declines every call with a float role for its roles).
%!function path = expectedPath (args, nout)
%!  [b, a, x, zi, qc, ~, ~, qm, qp, qs] = args{:};
%!  used = columns (x);
%!  if (nout == 3)
%!    used = min (used, 1);
%!  end
%!  if (rows (x) * used < 2)
%!    path = 'general (too few samples)';
%!    return;
%!  end
%!  served = true;  anyFloat = false;
%!  for q = {qm, qp, qs}
%!    if (any (strcmp (q{1}.Mode, {'float', 'single', 'double'})))
%!      anyFloat = true;
%!      served = served && fractionlength (q{1}) <= 52;
%!    else
%!      served = served && any (strcmp (q{1}.Mode, {'fixed', 'ufixed'})) ...
%!               && wordlength (q{1}) <= 53;
%!    end
%!  end
%!  if (! served || ! anyFloat)
%!    path = 'general (role not served)';
%!    return;
%!  end
%!  band = 2 * eps (qc);
%!  unit = imag (a(1)) == 0 && real (a(1)) > 1 - band && real (a(1)) < 1 + band;
%!  complexCall = ! (isreal (b) && isreal (a) && isreal (x) && isreal (zi));
%!  if (! unit && (complexCall || ! isfinite (a(1))))
%!    path = 'general (lead not served)';
%!  else
%!    path = 'float loop';
%!  end
%!endfunction

## A random call: its arguments, its three quantizing roles' objects and
## its outputs; finite coefficients only when finite is true.
%!function [args, q, nout] = randomCall (samples, finite)
%!  modes = {'ceil', 'convergent', 'fix', 'floor', 'nearest', 'round'};
%!  overflows = {'wrap', 'saturate'};
%!  arithmetic = randi (5); # AllReal, AllComplex, ComplexCoefficients, ComplexInput, ComplexStates
%!  complexCoefficients = any (arithmetic == [2 3]);
%!  complexInput = any (arithmetic == [2 4]);
%!  q = cell (1, 3);
%!  for k = 1:3
%!    mode = modes{randi(6)};  overflow = overflows{randi(2)};
%!    if (k > 1 && rand () < 0.3)
%!      mode = q{1}.RoundMode;  overflow = q{1}.OverflowMode;
%!    end
%!    if (rand () < 0.15)
%!      q{k} = randomFixed (mode, overflow);
%!    else
%!      q{k} = randomFloat (mode, overflow);
%!    end
%!  end
%!  if (rand () < 0.1)
%!    q{3} = q{2};
%!  end
%!  if (all (cellfun (@(r) any (strcmp (r.Mode, {'fixed', 'ufixed'})), q)))
%!    q{1} = randomFloat (q{1}.RoundMode, q{1}.OverflowMode);  # not the fixed datapath's call
%!  end
%!  [qm, qp, qs] = q{:};
%!  qc = quantum.quantizer ('fixed', 'nearest', 'saturate', [16 randi([8 15])]);
%!  nb = randi (4);  na = randi (4);  nStates = max (nb, na);
%!  b = (2 * rand (1, nb) - 1) .* 2 .^ randi ([-3 2], 1, nb);
%!  a = (2 * rand (1, na) - 1) * 0.7 / max (na - 1, 1);
%!  if (rand () < 0.5)
%!    b = round (b * 2^10) / 2^10;  a = round (a * 2^10) / 2^10;
%!  end
%!  if (complexCoefficients)
%!    b = complex (b, (rand () < 0.8) * (2 * rand (1, nb) - 1));
%!    a = complex (a, (2 * rand (1, na) - 1) * 0.7 / max (na - 1, 1));
%!  end
%!  lead = rand ();
%!  if (lead < 0.5)
%!    a(1) = 1;
%!  elseif (lead < 0.6)
%!    a(1) = 1 + eps (qc) * (2 * rand () - 1);   # in the band: taken as one
%!  elseif (lead < 0.65 && ! finite)
%!    a(1) = [NaN Inf -Inf](randi (3));
%!  else
%!    a(1) = (0.5 + 2 * rand ()) * sign (rand () - 0.3);
%!  end
%!  if (rand () < 0.05)
%!    special = [NaN Inf -Inf -0 0];
%!    if (finite)
%!      special = [-0 0];
%!    end
%!    b(randi (nb)) = special(randi (numel (special)));
%!  end
%!  [top, bottom] = spanOf (qs);
%!  if (rand () < 0.5)
%!    top = min (top, 4);  bottom = max (bottom, -12);  # mostly ordinary values
%!  end
%!  nSamples = randi (samples);  nColumns = randi (3);
%!  x = randomValues (nSamples, nColumns, top, bottom, complexInput);
%!  zi = zeros (nStates, nColumns);
%!  if (rand () < 0.5)
%!    zi = randomValues (nStates, nColumns, top, bottom, arithmetic == 5 || rand () < 0.3);
%!  elseif (arithmetic == 5)
%!    zi = complex (zi, 0);
%!  end
%!  nout = 2 + (rand () < 0.3);
%!  args = {b, a, x, zi, qc, qc, qc, qm, qp, qs};
%!endfunction

%!function randomCalls (seed, count)
%!  rand ('state', seed);
%!  served = {};
%!  for trial = 1:count
%!    [args, q, nout] = randomCall ([0 40], false);
%!    what = sprintf ('seed %d trial %d, %s, %s, %s', seed, trial, named (args{8}), ...
%!                    named (args{9}), named (args{10}));
%!    served{end+1} = checkCall (args, q, nout, what, expectedPath (args, nout));
%!  end
%!  missing = setdiff ({'float loop', 'general (lead not served)'}, served);
%!  if (! isempty (missing))
%!    error ('seed %d: no call served by "%s"', seed, strjoin (missing, '", "'));
%!  end
%!endfunction

%!test randomCalls (1, 600);
%!test randomCalls (2, 600);
%!test randomCalls (3, 600);

## Each reason for which the general kernels serve a call with a float role,
## on a call that has that reason alone, beside a served call at the limit:
## float formats of 52 fraction bits and fixed ones of 53 bits with steps
## from 2^-1074 are served, the unit variant and 'none' are not; a lead that
## is NaN or +-Inf, or one other than one in a complex call, is not.
%!test
%! q = quantum.quantizer ('single', 'nearest');
%! fx = @(format) quantum.quantizer ('fixed', 'nearest', 'saturate', format);
%! fl = @(format) quantum.quantizer ('float', 'nearest', format);
%! b = [0.5 0.25];  a = [1 -0.5];  x = [0.5; -0.25; 1.5];  z = [0; 0];
%! cases = {
%!   % b, a, x, zi, multiplicand, product, sum, outputs, path
%!   b, a, x, z, fx([16 15]), q, q, 2, 'float loop'
%!   b, a, x, z, fx([16 15]), fl([24 8]), fl([24 8]), 3, 'float loop'
%!   b, a, x, z, q, fl([64 11]), fl([61 8]), 2, 'float loop'
%!   b, a, x, z, q, fl([62 8]), q, 2, 'general (role not served)'
%!   b, a, x, z, fx([53 40]), q, q, 2, 'float loop'
%!   b, a, x, z, fx([54 40]), q, q, 2, 'general (role not served)'
%!   b, a, x, z, fx([16 1074]), q, q, 2, 'float loop'
%!   b, a, x, z, fx([16 1075]), q, q, 2, 'general (role not served)'
%!   b, a, x, z, q, quantum.quantizer('none'), q, 2, 'general (role not served)'
%!   b, a, x, z, q, q, quantum.unitquantizer('float', 'nearest', [24 8]), 2, 'general (role not served)'
%!   b, a, x(1), z, q, q, q, 2, 'general (too few samples)'
%!   b, a, x, [z; 0], q, q, q, 2, 'general (kernel error)'
%!   b, [2 -0.5], x, z, q, q, q, 3, 'float loop'
%!   b, [-Inf -0.5], x, z, q, q, q, 2, 'general (lead not served)'
%!   b, [NaN -0.5], x, z, q, q, q, 2, 'general (lead not served)'
%!   b, [1 NaN], x, z, q, q, q, 2, 'float loop'
%!   [Inf -0], a, x, z, q, q, q, 2, 'float loop'
%!   b, a, x * (1 + 1i), z, q, q, q, 2, 'float loop'
%!   b, [1+2^-20i, -0.5], x, z, q, q, q, 2, 'general (lead not served)'
%!   b, [2 -0.5], x, complex(z, 0), q, q, q, 3, 'general (lead not served)'
%!   [0.5i 0.25], [1 -0.5], x, z, q, q, q, 3, 'float loop'
%! };
%! for c = 1:rows (cases)
%!   [b, a, x, zi, qm, qp, qs, nout, path] = cases{c, :};
%!   checkCall ({b, a, x, zi, q, q, q, qm, qp, qs}, {qm, qp, qs}, nout, sprintf ('case %d', c), path);
%! end

## Values at the edges of the formats, for every round mode and both
## overflow modes: sums and products beyond realmax (float [16 5] at 65504,
## double at the doubles' own realmax, whose sums the doubles cannot hold),
## subnormals and values below them, ties at every step, NaN and +-Inf
## among the inputs and states; fixed products that wrap from far beyond
## their range; trace mode.
%!test
%! big = realmax;
%! x = [65504; 65519; 65520; 2^-24; 2^-25; 3 * 2^-26; -2^-14; 1 + 2^-11; -1 - 3 * 2^-11; ...
%!      NaN; Inf; -Inf; -0; big; big; -big; 0.5 * big; 2^-1074; -2^-1073];
%! for mode = {'ceil', 'convergent', 'fix', 'floor', 'nearest', 'round'}
%!   for overflow = {'wrap', 'saturate'}
%!     half = quantum.quantizer ('float', mode{1}, overflow{1}, [16 5]);
%!     dbl = quantum.quantizer ('double', mode{1}, overflow{1});
%!     wrapped = quantum.quantizer ('fixed', mode{1}, 'wrap', [12 4]);
%!     what = [mode{1} ' ' overflow{1}];
%!     checkCall ({[1 1], [1 -0.5], x, [0; 0], half, half, half, half, half, half}, {half}, 3, ...
%!                [what ' half'], 'float loop');
%!     checkCall ({[1 1 0.5], 1, x, [big; -big; 0], dbl, dbl, dbl, dbl, dbl, dbl}, {dbl}, 2, ...
%!                [what ' double'], 'float loop');
%!     checkCall ({[2^60 + 1, 2^-40], [1 0.25], x, [0; 1e20], dbl, dbl, dbl, half, wrapped, dbl}, ...
%!                {half, wrapped, dbl}, 3, [what ' wrapped products'], 'float loop');
%!   end
%! end

## Zero coefficients of either sign with a negative first sample: the first
## product the product quantizer is shown is a zero whose sign is the
## coefficient's times the state's, and its range log keeps it; a zero
## first input shows the sum quantizer +0 or -0. Roles that share one object.
%!test
%! qc = quantum.quantizer ('fixed', 'floor', 'saturate', [16 14]);
%! for b = {0, -0, [0 -0], [-0 0.5]}
%!   for first = [-1.5, -0, 0]
%!     q = quantum.quantizer ('float', 'floor', [12 5]);
%!     qs = quantum.quantizer ('float', 'ceil', [12 5]);
%!     x = [first; 0.5; -0.25; 0];
%!     zi = zeros (max (numel (b{1}), 2), 1);
%!     args = {b{1}, [1 -0.5], x, zi, qc, qc, qc, q, q, qs};
%!     what = sprintf ('1/b %s, x(1) 1/%g', mat2str (1 ./ b{1}), 1 / first);
%!     checkCall (args, {q, qs}, 2, what, 'float loop');
%!     checkCall (args, {q, qs}, 3, [what ' trace'], 'float loop');
%!   end
%! end

## A call longer than a block, with outputs of 65536 values or more (which
## are handed over to Octave as its own arrays), in normal and trace mode;
## an 8th-order section and a complex one on the same data.
%!test
%! x = 0.5 * sin (0.01 * (0:69999)') + 0.25 * sin (0.37 * (0:69999)');
%! qm = quantum.quantizer ('fixed', 'round', 'saturate', [16 15]);
%! q = quantum.quantizer ('float', 'round', [24 8]);
%! qc = quantum.quantizer ('fixed', 'round', 'saturate', [16 14]);
%! args = {[1/16 1/8 1/16], [1 -1.25 0.5], x, zeros(3, 1), qc, qc, qc, qm, q, q};
%! for nout = 1:3
%!   checkCall (args, {qm, q}, nout, sprintf ('biquad, %d outputs', nout), 'float loop');
%! end
%! poles = 0.9 * exp (1i * pi * [0.1 0.2 0.3 0.4]);
%! a8 = real (poly ([poles, conj(poles)]));
%! b8 = poly (-ones (1, 8)) * sum (a8) / 256;
%! args = {b8, a8, x, zeros(9, 1), qc, qc, qc, q, q, q};
%! checkCall (args, {q}, 2, '8th order', 'float loop');
%! ac = conv ([1, -0.9*exp(0.3i)], [1, -0.8*exp(0.5i)]);
%! args = {[0.1, 0.2i, 0.1-0.05i], ac, complex(x, flipud (x)), zeros(3, 1), qc, qc, qc, q, q, q};
%! checkCall (args, {q}, 3, 'complex biquad, trace', 'float loop');

## A call's columns on several threads give what one thread gives, bit for
## bit, each taking a thread per column up to MORVIK_THREADS: 23 columns
## that overflow and underflow, with one object in every role and zeros of
## both signs first met in different columns (a zero's range log keeps the
## first), and a complex call.
%!function [outputs, counts, threads] = onThreads (threads, args, q, nout)
%!  saved = {getenv('MORVIK_THREADS'), getenv('MORVIK_SAMPLES_PER_THREAD')};
%!  setenv ('MORVIK_THREADS', sprintf ('%d', threads));
%!  setenv ('MORVIK_SAMPLES_PER_THREAD', '1');
%!  setenv ('MORVIK_REPORT_PATH', '1');
%!  [outputs, counts, ~, threads] = runPath ('0', args, q, nout);
%!  setenv ('MORVIK_THREADS', saved{1});
%!  setenv ('MORVIK_SAMPLES_PER_THREAD', saved{2});
%!  setenv ('MORVIK_REPORT_PATH', '');
%!endfunction

%!test
%! rand ('state', 41);
%! qc = quantum.quantizer ('fixed', 'nearest', 'saturate', [16 14]);
%! h = quantum.quantizer ('float', 'nearest', 'saturate', [12 5]);
%! x = randomValues (30, 23, 17, -20, false);
%! x(1:3, :) = 0;
%! x(1:3, [4 9 17]) = -0;
%! qm = quantum.quantizer ('fixed', 'floor', 'wrap', [10 6]);
%! s = quantum.quantizer ('single', 'convergent');
%! xc = complex (x(:, 1:7), randomValues (30, 7, 4, -20, false));
%! zi = randomValues (3, 23, 4, -20, false);
%! calls = {{[0.5 -0.25 0.125], [1 -0.5 0.25], x, zi, qc, qc, qc, h, h, h}, {h}
%!          {[0.5 0.25i], [1 -0.5], xc, zeros(2, 7), qc, qc, qc, qm, s, s}, {qm, s}};
%! for c = 1:rows (calls)
%!   [args, q] = calls{c, :};
%!   checkCall (args, q, 2, sprintf ('threads, call %d', c), 'float loop');
%!   [reference, referenceCounts, used] = onThreads (1, args, q, 2);
%!   assert (used, 1);
%!   for threads = [2 7]
%!     [outputs, counts, used] = onThreads (threads, args, q, 2);
%!     assert (used, threads);
%!     assert (isequal (cellfun (@bits, outputs, 'UniformOutput', false), ...
%!                      cellfun (@bits, reference, 'UniformOutput', false)), ...
%!             'call %d: outputs on %d threads', c, threads);
%!     assert (isequal (counts, referenceCounts), 'call %d: counts on %d threads', c, threads);
%!   end
%! end

## A section with float roles, filtering in two frames, gives on the float
## loop what it gives on the general kernels (MORVIK_GENERAL_PATH=1), bit
## for bit: outputs, final states, counts and range logs. Each frame reports
## the float loop where morvik's call would take it and has two samples or
## more, and the general kernels otherwise.
%!function [y, zf, counts] = inFrames (args, q, cut, general)
%!  [b, a, x, zi] = args{1:4};
%!  s = morviksection (b, a, args{5:10});
%!  setstates (s, zi);
%!  for k = 1:numel (q)
%!    reset (q{k});
%!  end
%!  setenv ('MORVIK_GENERAL_PATH', general);
%!  setenv ('MORVIK_REPORT_PATH', '1');
%!  y = {};
%!  for frame = {x(1:cut, :), x(cut+1:end, :)}
%!    setenv ('MORVIK_SERVED_SECTIONS', '');
%!    y{end+1} = filter (s, frame{1});
%!    expected = 'general';
%!    frameArgs = [args(1:2), frame, args(4:10)];
%!    if (isempty (general) && rows (frame{1}) >= 2
%!        && strcmp (expectedPath (frameArgs, 2), 'float loop'))
%!      expected = 'float loop';
%!    end
%!    assert (getenv ('MORVIK_SERVED_SECTIONS'), expected);
%!  end
%!  setenv ('MORVIK_GENERAL_PATH', '');
%!  setenv ('MORVIK_REPORT_PATH', '');
%!  complexValued = any (cellfun (@iscomplex, y));
%!  y = vertcat (y{:});
%!  if (complexValued)
%!    y = complex (real (y), imag (y));
%!  end
%!  zf = states (s);
%!  counts = cellfun (@(r) {[noverflows(r) nunderflows(r) noperations(r)], ...
%!                          num2hex([minlog(r) maxlog(r)])}, q, 'UniformOutput', false);
%!endfunction

%!test
%! rand ('state', 23);
%! served = 0;
%! for trial = 1:200
%!   [args, q] = randomCall ([1 40], true);
%!   cut = randi ([0 rows(args{3})]);
%!   [yg, zg, countsg] = inFrames (args, q, cut, '1');
%!   [y, zf, counts] = inFrames (args, q, cut, '');
%!   what = sprintf ('trial %d, %s, %s, %s', trial, named (args{8}), named (args{9}), ...
%!                   named (args{10}));
%!   assert (isequal (bits (y), bits (yg)), '%s: y', what);
%!   assert (isequal (bits (zf), bits (zg)), '%s: states', what);
%!   assert (isequal (counts, countsg), '%s: counts', what);
%!   served += strcmp (expectedPath (args, 2), 'float loop');
%! end
%! assert (served > 100);

## A cascade of float sections serves each on the float loop, and gives
## what it gives on the general kernels, and what its chain of sections
## gives with the output quantizer (single) applied between them by
## quantize: the values between the sections stay doubles.
%!test
%! qc = quantum.quantizer ('fixed', 'round', 'saturate', [16 14]);
%! h = quantum.quantizer ('float', 'round', [16 5]);
%! s = quantum.quantizer ('single', 'floor');
%! sos = [0.25 0.5 0.25 1 -0.5 0.25; 1 -1 0.5 1 0.25 0.125];
%! x = 0.5 * sin (0.1 * (1:300)');
%! y = z = n = path = {};
%! for general = {'1', ''}
%!   setenv ('MORVIK_GENERAL_PATH', general{1});
%!   setenv ('MORVIK_REPORT_PATH', '1');
%!   reset (h);  reset (s);
%!   c = morvikcascade (sos, qc, qc, qc, {h, s}, {h, s}, {h, s}, {s, []});
%!   y{end+1} = [filter(c, x(1:100)); filter(c, x(101:end))];
%!   z{end+1} = states (c);
%!   n{end+1} = [noverflows(h) nunderflows(h) noperations(h) minlog(h) maxlog(h) ...
%!               noverflows(s) nunderflows(s) noperations(s) minlog(s) maxlog(s)];
%!   path{end+1} = getenv ('MORVIK_SERVED_SECTIONS');
%! end
%! setenv ('MORVIK_GENERAL_PATH', '');  setenv ('MORVIK_REPORT_PATH', '');
%! reset (h);  reset (s);
%! s1 = morviksection (sos(1, 1:3), sos(1, 4:6), qc, qc, qc, h, h, h);
%! s2 = morviksection (sos(2, 1:3), sos(2, 4:6), qc, qc, qc, s, s, s);
%! y{end+1} = filter (s2, quantize (s, filter (s1, x)));
%! n{end+1} = [noverflows(h) nunderflows(h) noperations(h) minlog(h) maxlog(h) ...
%!             noverflows(s) nunderflows(s) noperations(s) minlog(s) maxlog(s)];
%! assert (num2hex (y{3}), num2hex (y{1}));
%! assert (num2hex (n{3}), num2hex (n{1}));
%! assert (path, {'general, general', 'float loop, float loop'});
%! assert (num2hex (y{2}), num2hex (y{1}));
%! assert (num2hex (z{2}(:)), num2hex (z{1}(:)));
%! assert (num2hex (n{2}), num2hex (n{1}));
