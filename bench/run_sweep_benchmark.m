function results = run_sweep_benchmark (processes)
  % run_sweep_benchmark ()
  % run_sweep_benchmark (processes)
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
  % biquads, on 10^5 samples; serially, then on processes (default 8) local
  % processes through parcellfun, then as processes job files through GNU
  % Parallel. Each engine runs twice and the faster run counts (the first
  % parcellfun run also starts its workers). Prints a markdown table;
  % results is a struct array, one element per engine.
  if (nargin < 1)
    processes = 8;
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

  engines = {'serial', 'parcellfun', 'gnuparallel'};
  results = struct ('engine', engines, 'seconds', NaN, 'speedup', NaN, 'identical', false);
  sweeps = cell (size (engines));
  for e = 1:numel (engines)
    best = Inf;
    for run = 1:2
      t = tic ();
      sweeps{e} = morviksweep (sos, [], x, candidates, common{:}, 'Engine', engines{e});
      best = min (best, toc (t));
    end
    results(e).seconds = best;
  end
  hex = @(s) cellfun (@(name) num2hex (s.(name)(:)), {'sqnr', 'overflows', 'roleoverflows', ...
                      'multipliers', 'statebits', 'productbits', 'multiplierbits', 'cost', 'front'}, ...
                      'UniformOutput', false);
  for e = 1:numel (engines)
    results(e).speedup = results(1).seconds / results(e).seconds;
    results(e).identical = isequal (hex (sweeps{e}), hex (sweeps{1})) && isequal (sweeps{e}, sweeps{1});
  end

  printf ('%d candidates, %d sections, %d samples, %d processes, on %d cores\n', numel (candidates), ...
          rows (sos), numel (x), processes, nproc ());
  printf ('| engine | seconds | speedup | same bits as serial |\n|---|---:|---:|---|\n');
  for r = results
    printf ('| %s | %.2f | %.1fx | %s |\n', r.engine, r.seconds, r.speedup, ...
            ifelse (r.identical, 'yes', 'NO'));
  end
end

function v = ifelse (condition, yes, no)
  if (condition)
    v = yes;
  else
    v = no;
  end
end
