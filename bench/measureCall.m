function [nsPerSample, bytesPerSample] = measureCall (workloadIndex, nColumns, nSamples, which)
  % [nsPerSample, bytesPerSample] = measureCall (k, nColumns, nSamples, which)
  %
  % Times one call on workload k of benchmarkWorkloads, with nSamples
  % samples in each of nColumns columns: which is 'morvik' for
  % [y, zf] = morvik (b, a, x, zi, qc, qc, qc, qm, qp, qs) or 'filter' for
  % Octave's [y, zf] = filter (b, a, x, zi) on the same data.
  %
  % nsPerSample is the best time of as many calls as fit in about 0.3 s
  % (at least one), per sample of all columns. bytesPerSample is the peak
  % memory of the first call per sample: the process's peak resident size
  % is reset by writing 5 to /proc/self/clear_refs, and after the call its
  % peak (VmHWM in /proc/self/status) less the resident size before it is
  % taken. Memory that the process freed before can be reused without
  % showing in the peak, so run_benchmarks calls this in a fresh process
  % with glibc's mmap threshold fixed. For short inputs the figure is
  % coarse: memory is counted in pages, and the interpreter's own work
  % around the call is in it.
  w = benchmarkWorkloads ()(workloadIndex);
  rand ('state', 1);
  x = w.input (nSamples, nColumns);
  zi = w.states (nColumns);
  q = w.quantizers;
  switch (which)
    case 'morvik'
      run = @(x, zi) morvik (w.b, w.a, x, zi, q.c, q.c, q.c, q.m, q.p, q.s);
    case 'filter'
      zi = zeros (max (numel (w.b), numel (w.a)) - 1, nColumns);
      run = @(x, zi) filter (w.b, w.a, x, zi);
    otherwise
      error ('measureCall: which must be ''morvik'' or ''filter''');
  end
  ## A small call first, so that loading the module is not counted.
  [~, ~] = run (x(1:min (nSamples, 2), :), zi);

  resetPeak ();
  before = statusKb ('VmRSS');
  tic;
  [y, zf] = run (x, zi);
  best = toc;
  bytesPerSample = max (statusKb ('VmHWM') - before, 0) * 1024 / (nSamples * nColumns);
  clear y zf;
  spent = best;
  while (spent < 0.3)
    tic;
    [y, zf] = run (x, zi);
    t = toc;
    clear y zf;
    best = min (best, t);
    spent += t;
  end
  nsPerSample = best * 1e9 / (nSamples * nColumns);
end

function resetPeak ()
  % Writing 5 to clear_refs sets the peak resident size to the current one.
  fid = fopen ('/proc/self/clear_refs', 'w');
  if (fid < 0)
    error ('measureCall: cannot reset the peak memory (/proc/self/clear_refs)');
  end
  fprintf (fid, '5');
  fclose (fid);
end

function kb = statusKb (field)
  status = fileread ('/proc/self/status');
  kb = str2double (regexp (status, [field ':\s*(\d+)'], 'tokens', 'once'){1});
end
