function results = run_sweep_benchmark (processes, rounds)
  % run_sweep_benchmark ()
  % run_sweep_benchmark (processes, rounds)
  % results = run_sweep_benchmark (...)
  %
  % Times a word-length sweep with each of morviksweep's engines on this
  % machine and checks that they agree bit for bit. Run it with `make
  % bench-sweep`, or in Octave with morvik's build folder and bench/ on the
  % path:
  %
  %   addpath ('build/octave'); addpath ('bench'); run_sweep_benchmark ()
  %
  % The sweep: 64 candidates (multiplicands of 12 to 18 bits, 4 sum and 4
  % output word lengths) of a 6th-order Butterworth low-pass as three
  % biquads, on 10^5 samples; serially, on processes (default 8) local
  % processes through parcellfun, and as processes job files through GNU
  % Parallel. The engines take turns, one run each per round, so that
  % every ratio compares runs made close together on a shared machine; the
  % best of rounds (default 5) rounds counts. A warm-up round before them
  % starts parcellfun's processes, which then serve every later call.
  %
  % Then the decomposition of the serial and the parcellfun times into a
  % fixed cost and the work of the candidates, from sweeps of 8 and of 64
  % candidates (best of rounds each):
  %   serial      T = Fs + N w         (w: one candidate's work)
  %   parcellfun  T = Fp + (N / P) w'  (w': the same work in a process
  %                                     beside the others)
  % with the cost of a parcellfun call of empty tasks beside them, and the
  % ratio the fixed costs allow where the processes run as fast as the
  % serial run (w' = w: an idle machine with P free cores).
  % Prints markdown tables; results is a struct array, one element per
  % engine.
  if (nargin < 1)
    processes = 8;
  end
  if (nargin < 2)
    rounds = 5;
  end
  if (exist ('morviksweep') != 2)
    error ('run_sweep_benchmark: morviksweep not found; addpath the build''s octave folder first');
  end
  pkg load parallel

  ## The design: three biquads [1 2 1 1 a1 a2], each with its share of the
  ## gain folded into b, cut-off 0.1 of the sampling rate.
  K = tan (pi * 0.1);
  sos = zeros (3, 6);
  for k = 1:3
    Q = 1 / (2 * cos ((2 * k - 1) * pi / 12));
    c = 1 / (1 + K / Q + K ^ 2);
    sos(k,:) = [[1 2 1] * K ^ 2 * c, 1, 2 * (K ^ 2 - 1) * c, (1 - K / Q + K ^ 2) * c];
  end
  n = (0:99999)';
  x = 0.45 * sin (2 * pi * 0.0123 * n) + 0.45 * sin (2 * pi * 0.2377 * n);
  base = struct ('coefficient', [18 16], 'multiplicand', [16 14], 'product', [32 28], ...
                 'sum', [40 28], 'output', [16 14]);
  candidates = morvikgrid (base, 'multiplicand', [12 14 16 18], 'sum', [28 32 36 40], ...
                           'output', [12 14 16 18]);
  common = {'Print', false, 'Processes', processes};
  sweep = @(c, engine) morviksweep (sos, [], x, c, common{:}, 'Engine', engine);

  engines = {'serial', 'parcellfun', 'gnuparallel'};
  results = struct ('engine', engines, 'seconds', Inf, 'speedup', NaN, 'identical', false);
  sweeps = cell (size (engines));
  for e = 1:numel (engines)
    sweeps{e} = sweep (candidates, engines{e});
  end
  for run = 1:rounds
    for e = 1:numel (engines)
      t = tic ();
      sweeps{e} = sweep (candidates, engines{e});
      results(e).seconds = min (results(e).seconds, toc (t));
    end
  end
  hex = @(s) cellfun (@(name) num2hex (s.(name)(:)), {'sqnr', 'overflows', 'roleoverflows', ...
                      'multipliers', 'statebits', 'productbits', 'multiplierbits', 'cost', 'front'}, ...
                      'UniformOutput', false);
  for e = 1:numel (engines)
    results(e).speedup = results(1).seconds / results(e).seconds;
    results(e).identical = isequal (hex (sweeps{e}), hex (sweeps{1})) && isequal (sweeps{e}, sweeps{1});
  end

  printf ('%d candidates, %d sections, %d samples, %d processes, on %d cores, best of %d rounds\n', ...
          numel (candidates), rows (sos), numel (x), processes, nproc (), rounds);
  printf ('| engine | seconds | speedup | same bits as serial |\n|---|---:|---:|---|\n');
  for r = results
    printf ('| %s | %.3f | %.2fx | %s |\n', r.engine, r.seconds, r.speedup, ...
            ifelse (r.identical, 'yes', 'NO'));
  end

  ## The decomposition: P candidates (one per process) against all N.
  few = candidates(1:processes);
  N = numel (candidates);
  best = struct ('serialFew', Inf, 'serialAll', Inf, 'parallelFew', Inf, 'parallelAll', Inf, 'empty', Inf);
  empty = @() parcellfun (processes, @(k) k, num2cell (1:processes), 'UniformOutput', false, ...
                          'VerboseLevel', 0);
  for run = 1:rounds
    best.serialFew = min (best.serialFew, timed (@() sweep (few, 'serial')));
    best.serialAll = min (best.serialAll, timed (@() sweep (candidates, 'serial')));
    best.parallelFew = min (best.parallelFew, timed (@() sweep (few, 'parcellfun')));
    best.parallelAll = min (best.parallelAll, timed (@() sweep (candidates, 'parcellfun')));
    best.empty = min (best.empty, timed (empty));
  end
  w = (best.serialAll - best.serialFew) / (N - processes);
  Fs = best.serialAll - N * w;
  wp = (best.parallelAll - best.parallelFew) / (N / processes - 1);
  Fp = best.parallelAll - N / processes * wp;
  printf ('\n| part | ms |\n|---|---:|\n');
  printf ('| serial: fixed Fs | %.1f |\n', 1e3 * Fs);
  printf ('| serial: one candidate w | %.2f |\n', 1e3 * w);
  printf ('| parcellfun: fixed Fp | %.1f |\n', 1e3 * Fp);
  printf ('| of which a parcellfun call of %d empty tasks | %.1f |\n', processes, 1e3 * best.empty);
  printf ('| parcellfun: one candidate in a process w'' | %.2f (%.2f w) |\n', 1e3 * wp, wp / w);
  printf ('ratio where w'' = w: (Fs + %d w) / (Fp + %d w) = %.2fx\n', N, N / processes, ...
          (Fs + N * w) / (Fp + N / processes * w));
end

function t = timed (f)
  t = tic ();
  f ();
  t = toc (t);
end

function v = ifelse (condition, yes, no)
  if (condition)
    v = yes;
  else
    v = no;
  end
end
