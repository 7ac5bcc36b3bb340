function results = run_benchmarks (limitSeconds)
  % run_benchmarks ()
  % run_benchmarks (limitSeconds)
  % results = run_benchmarks (...)
  %
  % Measures morvik against Octave's own filter on the same data and prints
  % a markdown table. Run it with `make bench`, or in Octave with morvik's
  % build folder and bench/ on the path:
  %
  %   addpath ('build/octave'); addpath ('bench'); run_benchmarks ()
  %
  % For each workload of benchmarkWorkloads (a real biquad with 16-bit
  % multiplicands, 32-bit products and 40-bit sums, a real 8th-order
  % filter, each in 1 and 8 columns, and a complex biquad in each of the
  % four complex cases), with 10^3 to 10^6 samples per column, it reports:
  %   - ns per sample of one whole [y, zf] = morvik (...) call from Octave,
  %     counting every sample of every column (the best of as many calls as
  %     fit in about 0.3 s, a single call for long inputs);
  %   - the same for filter (b, a, x, zi) on the same data;
  %   - peak memory per sample of one call, outputs included (see
  %     measureCall).
  % Each measurement runs in a fresh octave-cli process, so that memory
  % freed by earlier measurements cannot hide a call's peak.
  %
  % A combination whose morvik call is estimated (from the previous size)
  % to take more than limitSeconds (default 60) is skipped, and the table
  % says so. results is a struct array with one element per table row.
  if (nargin < 1)
    limitSeconds = 60;
  end
  if (exist ('morvik') != 3)
    error ('run_benchmarks: morvik not found; addpath the build''s octave folder first');
  end
  paths = {make_absolute_filename(fileparts (which ('morvik'))), ...
           fileparts(mfilename ('fullpath'))};
  sizes = 10 .^ (3:6);
  w = benchmarkWorkloads ();
  results = struct ('workload', {}, 'columns', {}, 'samples', {}, 'morvikNs', {}, ...
                    'filterNs', {}, 'morvikBytes', {}, 'filterBytes', {}, 'skipped', {});
  for k = 1:numel (w)
    for nColumns = w(k).columns
      nsPerSample = NaN;
      for nSamples = sizes
        row = struct ('workload', w(k).name, 'columns', nColumns, 'samples', nSamples, ...
                      'morvikNs', NaN, 'filterNs', NaN, 'morvikBytes', NaN, ...
                      'filterBytes', NaN, 'skipped', NaN);
        estimate = nsPerSample * nSamples * nColumns * 1e-9;
        if (estimate > limitSeconds)
          row.skipped = estimate;
        else
          [row.morvikNs, row.morvikBytes] = measureApart (paths, k, nColumns, nSamples, 'morvik');
          [row.filterNs, row.filterBytes] = measureApart (paths, k, nColumns, nSamples, 'filter');
          nsPerSample = row.morvikNs;
        end
        results(end + 1) = row;
        printf ('.');
        fflush (stdout);
      end
    end
  end
  printf ('\n\n');
  printTable (results, limitSeconds);
  if (nargout == 0)
    clear results;
  end
end

function [ns, bytes] = measureApart (paths, k, nColumns, nSamples, which)
  % measureCall in a fresh octave-cli process.
  octave = fullfile (OCTAVE_HOME (), 'bin', 'octave-cli');
  if (! exist (octave, 'file'))
    octave = 'octave-cli';
  end
  script = sprintf (['addpath (''%s''); addpath (''%s''); ' ...
                     '[t, m] = measureCall (%d, %d, %d, ''%s''); ' ...
                     'printf (''RESULT %%.17g %%.17g\\n'', t, m);'], ...
                    paths{:}, k, nColumns, nSamples, which);
  ## A fixed mmap threshold keeps glibc from serving large blocks out of
  ## heap memory that earlier temporaries freed, which would hide them.
  [status, output] = system (sprintf ('MALLOC_MMAP_THRESHOLD_=131072 "%s" --norc --no-history --quiet --no-window-system --eval "%s" 2>&1', ...
                                      octave, script));
  found = regexp (output, 'RESULT (\S+) (\S+)', 'tokens', 'once');
  if (isempty (found))
    error ('run_benchmarks: measuring %s failed (status %d):\n%s', which, status, output);
  end
  ns = str2double (found{1});
  bytes = str2double (found{2});
end

function printTable (results, limitSeconds)
  printf ('| workload | columns | samples per column | morvik ns/sample | filter ns/sample | morvik / filter | morvik peak bytes/sample | filter peak bytes/sample |\n');
  printf ('|---|---:|---:|---:|---:|---:|---:|---:|\n');
  for r = results
    if (! isnan (r.skipped))
      printf ('| %s | %d | %d | skipped: about %.0f s > %g s | | | | |\n', ...
              r.workload, r.columns, r.samples, r.skipped, limitSeconds);
    else
      printf ('| %s | %d | %d | %.0f | %.1f | %.0f | %.0f | %.0f |\n', r.workload, ...
              r.columns, r.samples, r.morvikNs, r.filterNs, r.morvikNs / r.filterNs, ...
              r.morvikBytes, r.filterBytes);
    end
  end
  printf ('\nns per sample count every sample of every column; peak bytes per sample\n');
  printf ('include the outputs. Skipped rows were estimated from the previous size.\n');
end
