function results = run_thread_benchmarks (threadCounts, nSamples, rounds)
  % run_thread_benchmarks ()
  % run_thread_benchmarks (threadCounts)
  % run_thread_benchmarks (threadCounts, nSamples)
  % run_thread_benchmarks (threadCounts, nSamples, rounds)
  % results = run_thread_benchmarks (...)
  %
  % morvik's columns on several threads: the reference biquad (b = [1/16 1/8
  % 1/16], a = [1 -1.25 0.5], multiplicands fixed [16 15], products [32 30],
  % sums [40 30], round to nearest, saturate) on 64 and on 8 columns of
  % nSamples samples each (default 2^16) on the fixed-point datapath, and on
  % 64 columns of a sixteenth of the samples with every quantizer 80 bits
  % wide, which the general kernels serve, once for each thread count of
  % threadCounts (default 1, 2, 4, 8 and the machine's cores), set through
  % morvikthreads. Each row gives ns per sample of every column and the
  % speed-up over one thread: the best of at least three calls and of as
  % many as fit in about 0.5 s, and the best of rounds (default 3) such
  % sweeps over the thread counts, so that a moment's load on a shared
  % machine does not decide a row. Every result and counter must equal one
  % thread's bit for bit, or the benchmark stops. A single-column call and a
  % trace-mode call, which stay on one thread, show that they cost what
  % they cost before. Run it in Octave with the build's octave folder and
  % bench/ on the path:
  %
  %   addpath ('build/octave'); addpath ('bench'); run_thread_benchmarks ()
  if (nargin < 1)
    threadCounts = unique ([1 2 4 8 nproc()]);
  end
  if (nargin < 2)
    nSamples = 2^16;
  end
  if (nargin < 3)
    rounds = 3;
  end
  previous = morvikthreads ();
  restore = onCleanup (@() morvikthreads (previous));
  fx = @(w) quantum.quantizer ('fixed', 'nearest', 'saturate', w);
  q16 = struct ('c', fx ([16 14]), 'm', fx ([16 15]), 'p', fx ([32 30]), 's', fx ([40 30]));
  q80 = struct ('c', fx ([80 78]), 'm', fx ([80 76]), 'p', fx ([80 76]), 's', fx ([80 76]));
  b = [1/16 1/8 1/16];
  a = [1 -1.25 0.5];
  signal = @(n) 0.5 * sin (0.01 * (0:n-1)') + 0.25 * sin (0.37 * (0:n-1)');
  ## Each column its own phase of the signal, so that columns differ.
  columnsOf = @(n, c) cell2mat (arrayfun (@(k) circshift (signal (n), 97 * k), 0:c-1, ...
                                          'UniformOutput', false));
  setups = {{'datapath, 64 columns', columnsOf(nSamples, 64), q16, 2}, ...
            {'datapath, 8 columns', columnsOf(nSamples, 8), q16, 2}, ...
            {'general kernels (80 bits), 64 columns', columnsOf(nSamples / 16, 64), q80, 2}, ...
            {'datapath, 1 column', signal(nSamples), q16, 2}, ...
            {'datapath, trace mode', signal(nSamples), q16, 3}};
  results = struct ('name', {}, 'threads', {}, 'ns', {});
  for s = 1:numel (setups)
    [name, x, q, nout] = setups{s}{:};
    for threads = threadCounts
      morvikthreads (threads);
      outcome = counted (b, a, x, q, nout);
      if (threads == threadCounts(1))
        reference = outcome;
      elseif (! isequal (outcome, reference))
        error ('run_thread_benchmarks: %s differs on %d threads from one thread', name, threads);
      end
      results(end + 1) = struct ('name', name, 'threads', threads, 'ns', Inf);
    end
  end
  for r = 1:rounds
    k = 0;
    for s = 1:numel (setups)
      [name, x, q, nout] = setups{s}{:};
      for threads = threadCounts
        morvikthreads (threads);
        k += 1;
        results(k).ns = min (results(k).ns, timed (@() call (b, a, x, q, nout), numel (x)));
        printf ('.');
        fflush (stdout);
      end
    end
  end
  printf ('\n\n| workload | threads | ns per sample | speed-up over 1 thread |\n');
  printf ('|---|---:|---:|---:|\n');
  for r = results
    one = results(strcmp ({results.name}, r.name) & [results.threads] == threadCounts(1)).ns;
    printf ('| %s | %d | %.2f | %.2f |\n', r.name, r.threads, r.ns, one / r.ns);
  end
  if (nargout == 0)
    clear results;
  end
end

function out = call (b, a, x, q, nout)
  out = cell (1, nout);
  [out{:}] = morvik (b, a, x, zeros (3, columns (x)), q.c, q.c, q.c, q.m, q.p, q.s);
end

% One call with fresh counts; its outputs and every counter and range log,
% in hex.
function outcome = counted (b, a, x, q, nout)
  roles = {q.m, q.p, q.s};
  cellfun (@reset, roles);
  out = call (b, a, x, q, nout);
  counts = cellfun (@(r) [noverflows(r) nunderflows(r) noperations(r) minlog(r) maxlog(r)], ...
                    roles, 'UniformOutput', false);
  outcome = cellfun (@(v) num2hex (v(:)), [out, counts], 'UniformOutput', false);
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
