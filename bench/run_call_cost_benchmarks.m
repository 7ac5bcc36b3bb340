function results = run_call_cost_benchmarks (repeats)
  % run_call_cost_benchmarks ()
  % run_call_cost_benchmarks (repeats)
  % results = run_call_cost_benchmarks (...)
  %
  % What one morvik call costs beyond its samples, beside Octave's filter on
  % the same frame: the reference biquad (b = [1/16 1/8 1/16],
  % a = [1 -1.25 0.5], multiplicands fixed [16 15], products [32 30], sums
  % [40 30], round to nearest, saturate) on frames of 64, 16 and 0 samples
  % of one column, as a streaming model calls it. Each figure is the best
  % of repeats (default 5) loops of 1000 direct calls with the arguments in
  % local variables, so that the harness adds the same to both, in µs per
  % call. Run it in Octave with the build's octave folder and bench/ on the
  % path:
  %
  %   addpath ('build/octave'); addpath ('bench'); run_call_cost_benchmarks ()
  %
  % bench/call_instructions.sh counts the instructions of the 16-sample call
  % under callgrind.
  if (nargin < 1)
    repeats = 5;
  end
  n = (0:63)';
  frame = 0.5 * sin (0.01 * n) + 0.25 * sin (0.37 * n);
  fx = @(w) quantum.quantizer ('fixed', 'nearest', 'saturate', w);
  qc = fx ([16 14]);  qm = fx ([16 15]);  qp = fx ([32 30]);  qs = fx ([40 30]);
  b = [1/16 1/8 1/16];
  a = [1 -1.25 0.5];
  results = struct ('samples', {64, 16, 0}, 'morvikUs', NaN, 'filterUs', NaN);
  for k = 1:numel (results)
    x = frame(1:results(k).samples);
    zi = zeros (3, 1);
    fz = zeros (2, 1);
    for r = 1:repeats
      tic; morvikCalls (b, a, x, zi, qc, qm, qp, qs, 1000); t = toc;
      results(k).morvikUs = min (results(k).morvikUs, t * 1e3);
      tic; filterCalls (b, a, x, fz, 1000); t = toc;
      results(k).filterUs = min (results(k).filterUs, t * 1e3);
    end
  end
  printf ('| frame | morvik µs per call | filter µs per call | morvik / filter |\n');
  printf ('|---|---:|---:|---:|\n');
  for r = results
    printf ('| %d samples | %.2f | %.2f | %.2f |\n', r.samples, r.morvikUs, r.filterUs, ...
            r.morvikUs / r.filterUs);
  end
  if (nargout == 0)
    clear results;
  end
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
