function results = compare_builds (before, after, nSamples, repeats, workloads)
  % compare_builds (before, after)
  % compare_builds (before, after, nSamples, repeats, workloads)
  % results = compare_builds (...)
  %
  % Measures morvik of two builds on the same workloads of
  % benchmarkWorkloads and prints a markdown table of their ratios: before
  % and after are the builds' octave folders (e.g. 'build/octave'). Each
  % workload runs on one column of nSamples samples (default 10^5),
  % alternating between the builds, repeats times (default 3); the table
  % gives the best time and the smallest peak memory per sample of each
  % (see measureCall). workloads lists the indices to run (default all).
  if (nargin < 3)
    nSamples = 1e5;
  end
  if (nargin < 4)
    repeats = 3;
  end
  here = fileparts (mfilename ('fullpath'));
  builds = {make_absolute_filename(before), make_absolute_filename(after)};
  addpath (builds{2});
  names = {benchmarkWorkloads().name};
  rmpath (builds{2});
  if (nargin < 5)
    workloads = 1:numel (names);
  end
  results = struct ('workload', names(workloads), 'ns', NaN (1, 2), 'bytes', NaN (1, 2));
  for r = 1:repeats
    for k = 1:numel (workloads)
      for b = 1:2
        [ns, bytes] = measureApart ({builds{b}, here}, workloads(k), nSamples);
        results(k).ns(b) = min (results(k).ns(b), ns);
        results(k).bytes(b) = min (results(k).bytes(b), bytes);
      end
      printf ('.');
      fflush (stdout);
    end
  end
  printf ('\n\n| workload | before ns/sample | after ns/sample | speed-up | before bytes/sample | after bytes/sample |\n');
  printf ('|---|---:|---:|---:|---:|---:|\n');
  for r = results
    printf ('| %s | %.0f | %.0f | %.2f | %.0f | %.0f |\n', r.workload, r.ns(1), r.ns(2), ...
            r.ns(1) / r.ns(2), r.bytes(1), r.bytes(2));
  end
  if (nargout == 0)
    clear results;
  end
end

function [ns, bytes] = measureApart (paths, k, nSamples)
  % measureCall in a fresh octave-cli process, as run_benchmarks does.
  octave = fullfile (OCTAVE_HOME (), 'bin', 'octave-cli');
  if (! exist (octave, 'file'))
    octave = 'octave-cli';
  end
  script = sprintf (['addpath (''%s''); addpath (''%s''); ' ...
                     '[t, m] = measureCall (%d, 1, %d, ''morvik''); ' ...
                     'printf (''RESULT %%.17g %%.17g\\n'', t, m);'], paths{:}, k, nSamples);
  [status, output] = system (sprintf ('MALLOC_MMAP_THRESHOLD_=131072 "%s" --norc --no-history --quiet --no-window-system --eval "%s" 2>&1', ...
                                      octave, script));
  found = regexp (output, 'RESULT (\S+) (\S+)', 'tokens', 'once');
  if (isempty (found))
    error ('compare_builds: measuring failed (status %d):\n%s', status, output);
  end
  ns = str2double (found{1});
  bytes = str2double (found{2});
end
