function results = run_quantizer_method_benchmarks (rounds)
  % run_quantizer_method_benchmarks ()
  % run_quantizer_method_benchmarks (rounds)
  % results = run_quantizer_method_benchmarks (...)
  %
  % What the methods of quantum.quantizer cost per call, beside what Octave
  % itself costs for the same shape of call, measured in the same run: a
  % method that only hands its argument back (handBackMethod.same) for the
  % methods, and constructing and deleting a handle class with nothing in it
  % (emptyHandle) for a quantizer's construction and deletion. The quantizer
  % is fixed [16 15], round, saturate; every value is a scalar. Deletion is
  % timed both ways a loop meets it: delete (q) right after construction, and
  % the handle let go when the loop's variable takes the next one.
  %
  % Each figure is the best of rounds (default 5) loops of 2000 calls (200
  % constructions) with the arguments in local variables, the workloads
  % taking turns within each round, in µs per call. Run it with
  % `make bench-quantizer-methods`, or in Octave with the build's octave
  % folder and bench/ on the path:
  %
  %   addpath ('build/octave'); addpath ('bench'); run_quantizer_method_benchmarks ()
  if (nargin < 1)
    rounds = 5;
  end
  q = quantum.quantizer ('fixed', 'round', 'saturate', [16 15]);
  yardstick = handBackMethod ();
  codes = num2hex (q, 0.25);
  settings = {'fixed', 'round', 'saturate', [16 15]};
  % name, what it is measured against, the loop, calls per loop
  table = {
    'a method that hands its argument back', '',        @() methodCalls (yardstick, 0.3, 2000), 2000
    'quantize (q, x)',                        'method',  @() quantizeCalls (q, 0.3, 2000), 2000
    'num2hex (q, x)',                         'method',  @() num2hexCalls (q, 0.25, 2000), 2000
    'hex2num (q, h)',                         'method',  @() hex2numCalls (q, codes, 2000), 2000
    'num2int (q, x)',                         'method',  @() num2intCalls (q, 0.25, 2000), 2000
    'eps (q)',                                'method',  @() epsCalls (q, 2000), 2000
    'range (q)',                              'method',  @() rangeCalls (q, 2000), 2000
    'noverflows (q)',                         'method',  @() noverflowsCalls (q, 2000), 2000
    'q.Mode',                                 'method',  @() modeReads (q, 2000), 2000
    'an empty handle object, delete (e)',     '',        @() emptyDeleted (200), 200
    'quantum.quantizer (...), delete (q)',    'deleted', @() quantizersDeleted (@quantum.quantizer, settings, 200), 200
    'quantum.unitquantizer (...), delete (q)', 'deleted', @() quantizersDeleted (@quantum.unitquantizer, settings, 200), 200
    'an empty handle object, let go',         '',        @() emptyLetGo (200), 200
    'quantum.quantizer (...), let go',        'let go',  @() quantizersLetGo (@quantum.quantizer, settings, 200), 200
  };
  us = inf (rows (table), 1);
  for r = 1:rounds
    for k = 1:rows (table)
      tic;
      table{k, 3} ();
      us(k) = min (us(k), toc * 1e6 / table{k, 4});
    end
  end
  yardsticks = struct ('method', us(1), 'deleted', us(strcmp (table(:, 1), 'an empty handle object, delete (e)')), ...
                       'let go', us(strcmp (table(:, 1), 'an empty handle object, let go')));
  printf ('| call | µs per call | against the yardstick |\n');
  printf ('|---|---:|---:|\n');
  results = struct ('call', table(:, 1), 'us', num2cell (us), 'ratio', NaN);
  for k = 1:rows (table)
    if (isempty (table{k, 2}))
      printf ('| %s | %.2f | yardstick |\n', table{k, 1}, us(k));
    else
      results(k).ratio = us(k) / yardsticks.(table{k, 2});
      printf ('| %s | %.2f | %.2f× |\n', table{k, 1}, us(k), results(k).ratio);
    end
  end
  if (nargout == 0)
    clear results;
  end
end

function methodCalls (obj, x, count)
  for k = 1:count
    y = same (obj, x);
  end
end

function quantizeCalls (q, x, count)
  for k = 1:count
    y = quantize (q, x);
  end
end

function num2hexCalls (q, x, count)
  for k = 1:count
    h = num2hex (q, x);
  end
end

function hex2numCalls (q, h, count)
  for k = 1:count
    x = hex2num (q, h);
  end
end

function num2intCalls (q, x, count)
  for k = 1:count
    n = num2int (q, x);
  end
end

function epsCalls (q, count)
  for k = 1:count
    e = eps (q);
  end
end

function rangeCalls (q, count)
  for k = 1:count
    r = range (q);
  end
end

function noverflowsCalls (q, count)
  for k = 1:count
    n = noverflows (q);
  end
end

function modeReads (q, count)
  for k = 1:count
    m = q.Mode;
  end
end

function emptyDeleted (count)
  for k = 1:count
    e = emptyHandle ();
    delete (e);
  end
end

function quantizersDeleted (make, settings, count)
  for k = 1:count
    q = make (settings{:});
    delete (q);
  end
end

function emptyLetGo (count)
  for k = 1:count
    e = emptyHandle ();
  end
end

function quantizersLetGo (make, settings, count)
  for k = 1:count
    q = make (settings{:});
  end
end
