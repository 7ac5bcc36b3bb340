function results = run_datapath_benchmarks (nSamples, peakOf)
  % run_datapath_benchmarks ()
  % run_datapath_benchmarks (nSamples)
  % results = run_datapath_benchmarks (...)
  %
  % Times whole morvik calls on fixed-point workloads, and on float products
  % and sums (the float loop, and the general kernels it stands in for, run
  % with MORVIK_GENERAL_PATH=1), beside two yardsticks
  % measured in the same run: int64_biquad, a hand-written int64 loop of the
  % reference biquad's datapath (bench/int64_biquad.cpp, built into the
  % build's bench folder), and Octave's filter on the same data. Run it with
  % `make bench-datapath`, or in Octave with the build's octave and bench
  % folders and bench/ on the path.
  %
  % The reference workload: b = [1/16 1/8 1/16], a = [1 -1.25 0.5],
  % x = 0.5·sin(0.01n) + 0.25·sin(0.37n), nSamples samples (default 10^6),
  % multiplicands fixed [16 15], products [32 30], sums [40 30], round to
  % nearest, saturate. morvik's y and final states on it must equal the
  % int64 loop's bit for bit, or the benchmark stops.
  %
  % Each row reports ns per sample (every sample of every column; the best
  % of at least three calls and of as many as fit in about 0.5 s), the ratio
  % to the int64 loop's ns per sample on the reference workload, and the
  % peak memory of one call per sample, for the rows that give it, measured
  % in a fresh octave-cli process (run_datapath_benchmarks (nSamples, row)
  % prints it): the process's peak resident size is reset through
  % /proc/self/clear_refs before the call and compared with the resident
  % size before it, with glibc's mmap threshold fixed so that freed memory
  % does not hide the peak. The 1-sample and 0-sample rows give ns per
  % call instead.
  if (nargin < 1)
    nSamples = 1e6;
  end
  measurePeak = nargin >= 2;
  n = (0:nSamples - 1)';
  x = 0.5 * sin (0.01 * n) + 0.25 * sin (0.37 * n);
  fx = @(rm, om, w) quantum.quantizer ('fixed', rm, om, w);
  qc = fx ('nearest', 'saturate', [16 14]);
  ref = struct ('m', fx ('nearest', 'saturate', [16 15]), 'p', fx ('nearest', 'saturate', [32 30]), ...
                's', fx ('nearest', 'saturate', [40 30]));
  b = [1/16 1/8 1/16];
  a = [1 -1.25 0.5];

  if (measurePeak)
    ## One call of a row in this fresh process: its peak memory.
    switch (peakOf)
      case 1
        call = @() morvikCall (b, a, x, zeros (3, 1), qc, ref, 2);
      case 2
        xc = complex (x, flipud (x));
        call = @() morvikCall (b, a, xc, zeros (3, 1), qc, ref, 2);
      case 4
        xc = complex (x, flipud (x));
        ac = quantize (qc, conv ([1, -0.9*exp(0.3i)], [1, -0.8*exp(0.5i)]));
        bc = quantize (qc, [0.1, 0.2i, 0.1 - 0.05i]);
        call = @() morvikCall (bc, ac, xc, zeros (3, 1), qc, ref, 2);
      otherwise
        call = @() morvikCall (b, a, x, zeros (3, 1), qc, ref, 3);
    end
    call ();
    printf ('PEAK %.17g\n', peakBytes (call) / nSamples);
    return;
  end
  ## The yardstick, and the check that morvik computes exactly what it does.
  [yi, zi] = int64_biquad (x);
  [ym, zm] = morvik (b, a, x, zeros (3, 1), qc, qc, qc, ref.m, ref.p, ref.s);
  if (! isequal (num2hex (yi), num2hex (ym)) || ! isequal (num2hex (zi), num2hex (zm)))
    error ('run_datapath_benchmarks: morvik and the int64 loop differ on the reference biquad');
  end
  loopNs = timed (@() int64_biquad (x), nSamples);
  x8 = repmat (x(1:ceil (nSamples / 8)), 1, 8);
  [yi, zi] = int64_biquad (x8);
  [ym, zm] = morvik (b, a, x8, zeros (3, 8), qc, qc, qc, ref.m, ref.p, ref.s);
  if (! isequal (num2hex (yi(:)), num2hex (ym(:))) || ! isequal (num2hex (zi(:)), num2hex (zm(:))))
    error ('run_datapath_benchmarks: morvik and the int64 loop differ on 8 columns');
  end
  loop8Ns = timed (@() int64_biquad (x8), numel (x8));

  peaks = arrayfun (@(k) peakApart (nSamples, k), 1:4);

  rows = {};
  rows{end+1} = row ('reference biquad', b, a, x, ref, qc, 2, loopNs, peaks(1));
  rows{end+1} = row ('reference biquad, 8 columns', b, a, x8, ref, qc, 2, loop8Ns);
  modes = {'ceil', 'convergent', 'fix', 'floor', 'nearest', 'round'};
  for m = modes
    for o = {'saturate', 'wrap'}
      q = struct ('m', fx (m{1}, o{1}, [16 15]), 'p', fx (m{1}, o{1}, [32 30]), ...
                  's', fx (m{1}, o{1}, [40 30]));
      rows{end+1} = row (sprintf ('reference biquad, %s, %s', m{1}, o{1}), b, a, x, q, qc, 2);
    end
  end

  ## An 8th-order low-pass, poles at radius 0.9, zeros at -1, unit DC gain.
  poles = 0.9 * exp (1i * pi * [0.1 0.2 0.3 0.4]);
  a8 = real (poly ([poles, conj(poles)]));
  b8 = poly (-ones (1, 8));
  b8 = b8 * sum (a8) / sum (b8);
  q8c = fx ('nearest', 'saturate', [24 18]);
  q8 = struct ('m', fx ('nearest', 'saturate', [16 9]), 'p', fx ('nearest', 'saturate', [32 20]), ...
               's', fx ('nearest', 'saturate', [40 28]));
  rows{end+1} = row ('real 8th order', quantize (q8c, b8), quantize (q8c, a8), ...
                     quantize (q8.m, 0.5 * x), q8, q8c, 2);

  ## A 16th-order low-pass, poles at radii 0.9 and 0.8, a 17-tap average.
  [b16, a16, q16c, q16] = sixteenthOrder (fx);
  rows{end+1} = row ('real 16th order', b16, a16, quantize (q16.m, 0.5 * x), q16, q16c, 2);

  ## A complex biquad; the real cases with complex data use the reference one.
  ac = quantize (qc, conv ([1, -0.9*exp(0.3i)], [1, -0.8*exp(0.5i)]));
  bc = quantize (qc, [0.1, 0.2i, 0.1 - 0.05i]);
  xc = complex (x, flipud (x));
  zc = complex (zeros (3, 1), [0.25; -0.125; 0]);
  rows{end+1} = row ('complex biquad, AllComplex', bc, ac, xc, ref, qc, 2, NaN, peaks(4));
  rows{end+1} = row ('complex biquad, ComplexCoefficients', bc, ac, x, ref, qc, 2);
  rows{end+1} = row ('complex biquad, ComplexInput', b, a, xc, ref, qc, 2, NaN, peaks(2));
  rows{end+1} = row ('complex biquad, ComplexStates', b, a, x, ref, qc, 2, NaN, NaN, zc);
  ## Leads other than one: a complex lead, and a real one in complex arithmetic.
  rows{end+1} = row ('complex biquad, AllComplex, a(1) = 1 + 1i', bc, ac * (1 + 1i), xc, ref, qc, 2);
  rows{end+1} = row ('complex biquad, ComplexInput, a(1) = 2', b, 2 * a, xc, ref, qc, 2);

  ## The reference biquad's variants.
  w0 = 2*pi*0.1;  alpha = sin (w0) / sqrt (2);
  bd = [(1-cos(w0))/2, 1-cos(w0), (1-cos(w0))/2] / (1+alpha);
  ad = [1+alpha, -2*cos(w0), 1-alpha] / (1+alpha);
  ad(1) = 1;
  rows{end+1} = row ('biquad, unquantized double coefficients', bd, ad, x, ref, qc, 2);
  rows{end+1} = row ('biquad, a(1) = 2: a = [2 -2.5 1]', b, [2 -2.5 1], x, ref, qc, 2);
  rows{end+1} = row ('reference biquad, trace mode', b, a, x, ref, qc, 3, NaN, peaks(3));

  ## Float products and sums with the reference's multiplicands, on the
  ## float loop and (before it) on the general kernels.
  floats = {'float [24 8]', @() quantum.quantizer ('float', 'round', [24 8]);
            'single', @() quantum.quantizer ('single', 'round');
            'float [16 5]', @() quantum.quantizer ('float', 'round', [16 5])};
  for k = 1:size (floats, 1)
    qf = struct ('m', ref.m, 'p', floats{k, 2} (), 's', floats{k, 2} ());
    name = sprintf ('reference biquad, %s products and sums', floats{k, 1});
    rows{end+1} = row (name, b, a, x, qf, qc, 2);
    rows{end+1} = row ([name ', general kernels'], b, a, x, qf, qc, 2, NaN, NaN, zeros (3, 1), '1');
  end
  qf = struct ('m', ref.m, 'p', floats{1, 2} (), 's', floats{1, 2} ());
  rows{end+1} = row ('complex biquad, AllComplex, float [24 8] products and sums', bc, ac, xc, qf, qc, 2);
  rows{end+1} = row ('complex biquad, ComplexStates, float [24 8] products and sums', b, a, x, qf, qc, ...
                     2, NaN, NaN, zc);
  ## Wide fixed formats: coefficients of w - 2 fraction bits, every other
  ## role of w - 4; to 124 bits on the datapath's int128 values, beyond on
  ## the general kernels (200 bits on a tenth of the samples).
  for width = [64 80 120 128 200]
    wide = @(f) fx ('round', 'saturate', [width f]);
    qw = struct ('m', wide (width - 4), 'p', wide (width - 4), 's', wide (width - 4));
    xw = x;
    if (width > 128)
      xw = x(1:ceil (nSamples / 10));
    end
    rows{end+1} = row (sprintf ('reference biquad, %d-bit fixed', width), b, a, xw, qw, ...
                       wide (width - 2), 2);
  end
  rows{end+1} = callRow ('reference biquad, 1-sample call (ns per call)', b, a, x(1), ref, qc);
  rows{end+1} = callRow ('reference biquad, 0-sample call (ns per call)', b, a, x(1:0), ref, qc);

  results = [rows{:}];
  printf ('int64 loop on the reference biquad: %.1f ns per sample (8 columns: %.1f)\n\n', ...
          loopNs, loop8Ns);
  printf ('| workload | morvik ns | int64 loop ns | filter ns | morvik / int64 loop | morvik peak bytes/sample |\n');
  printf ('|---|---:|---:|---:|---:|---:|\n');
  for r = results
    loop = '';
    if (! isnan (r.loopNs))
      loop = sprintf ('%.1f', r.loopNs);
    end
    bytes = '';
    if (! isnan (r.bytes))
      bytes = sprintf ('%.0f', r.bytes);
    end
    printf ('| %s | %.1f | %s | %.1f | %.2f | %s |\n', r.name, r.morvikNs, loop, r.filterNs, ...
            r.morvikNs / loopNs, bytes);
  end
  if (nargout == 0)
    clear results;
  end
end

function r = row (name, b, a, x, q, qc, nout, loopNs, bytes, zi, general)
  nStates = max (numel (b), numel (a));
  if (nargin < 8)
    loopNs = NaN;
  end
  if (nargin < 9)
    bytes = NaN;
  end
  if (nargin < 10)
    zi = zeros (nStates, columns (x));
  end
  if (nargin < 11)
    general = '';
  end
  call = @() morvikCall (b, a, x, zi, qc, q, nout);
  ## MORVIK_GENERAL_PATH=1 sends the row's calls to the general kernels.
  setenv ('MORVIK_GENERAL_PATH', general);
  ns = timed (call, numel (x));
  unsetenv ('MORVIK_GENERAL_PATH');
  fz = zeros (nStates - 1, columns (x));
  filterNs = timed (@() filter (b, a, x, fz), numel (x));
  r = struct ('name', name, 'morvikNs', ns, 'loopNs', loopNs, 'filterNs', filterNs, 'bytes', bytes);
end

function r = callRow (name, b, a, x, q, qc)
  ## A call's fixed cost: morvik and filter both called 1000 times in a
  ## loop of direct calls with their arguments in local variables, so that
  ## the harness adds the same to both.
  zi = zeros (max (numel (b), numel (a)), 1);
  fz = zeros (max (numel (b), numel (a)) - 1, 1);
  ns = timed (@() morvikCalls (b, a, x, zi, qc, q.m, q.p, q.s, 1000), 1000);
  filterNs = timed (@() filterCalls (b, a, x, fz, 1000), 1000);
  r = struct ('name', name, 'morvikNs', ns, 'loopNs', NaN, 'filterNs', filterNs, 'bytes', NaN);
end

function morvikCalls (b, a, x, zi, qc, qm, qp, qs, count)
  for k = 1:count
    [y, zf] = morvik (b, a, x, zi, qc, qc, qc, qm, qp, qs);
  end
end

function filterCalls (b, a, x, zi, count)
  for k = 1:count
    [y, zf] = filter (b, a, x, zi);
  end
end

function [b, a, qc, q] = sixteenthOrder (fx)
  poles = exp (1i * pi * (1:8) / 10) .* [0.9 0.9 0.9 0.9 0.8 0.8 0.8 0.8];
  qc = fx ('nearest', 'saturate', [24 18]);
  q = struct ('m', fx ('nearest', 'saturate', [16 13]), 'p', fx ('nearest', 'saturate', [32 24]), ...
              's', fx ('nearest', 'saturate', [40 30]));
  a = quantize (qc, real (poly ([poles, conj(poles)])));
  b = quantize (qc, ones (1, 17) * sum (a) / 17);
end

function morvikCall (b, a, x, zi, qc, q, nout)
  out = cell (1, nout);
  [out{:}] = morvik (b, a, x, zi, qc, qc, qc, q.m, q.p, q.s);
end

% The best of at least three calls and of as many as fit in about 0.5 s,
% in ns per sample.
function ns = timed (f, count)
  best = Inf;
  spent = 0;
  calls = 0;
  while (calls < 3 || spent < 0.5)
    tic;
    f ();
    t = toc;
    best = min (best, t);
    spent += t;
    calls += 1;
  end
  ns = best * 1e9 / max (count, 1);
end

function bytes = peakApart (nSamples, k)
  octave = fullfile (OCTAVE_HOME (), 'bin', 'octave-cli');
  if (! exist (octave, 'file'))
    octave = 'octave-cli';
  end
  paths = sprintf ('addpath (''%s''); addpath (''%s''); addpath (''%s''); ', ...
                   fileparts (which ('morvik')), fileparts (which ('int64_biquad')), ...
                   fileparts (mfilename ('fullpath')));
  command = sprintf (['MALLOC_MMAP_THRESHOLD_=131072 "%s" --norc --no-history --quiet ' ...
                      '--no-window-system --eval "%s run_datapath_benchmarks (%d, %d);" 2>&1'], ...
                     octave, paths, nSamples, k);
  [~, output] = system (command);
  found = regexp (output, 'PEAK (\S+)', 'tokens', 'once');
  if (isempty (found))
    error ('run_datapath_benchmarks: measuring the peak failed:\n%s', output);
  end
  bytes = str2double (found{1});
end

function bytes = peakBytes (f)
  fid = fopen ('/proc/self/clear_refs', 'w');
  if (fid < 0)
    bytes = NaN;
    return;
  end
  fprintf (fid, '5');
  fclose (fid);
  before = statusKb ('VmRSS');
  f ();
  bytes = max (statusKb ('VmHWM') - before, 0) * 1024;
end

function kb = statusKb (field)
  status = fileread ('/proc/self/status');
  kb = str2double (regexp (status, [field ':\s*(\d+)'], 'tokens', 'once'){1});
end
