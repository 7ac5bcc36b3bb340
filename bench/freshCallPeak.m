function bytesPerSample = freshCallPeak (call, n)
  % bytesPerSample = freshCallPeak (call, n): the peak resident memory per
  % sample of one call of n samples, call being 'cascade' (a 4-section
  % morvikcascade of the benchmark's biquad) or 'morvik' (one morvik call
  % on that biquad). It runs in a fresh octave-cli with glibc's mmap
  % threshold fixed, as run_benchmarks measures (memory the process freed
  % before would be reused without showing in the peak); the peak is reset
  % through /proc/self/clear_refs just before the call.
  folder = fileparts (which ('morvik'));
  lines = {
    sprintf('addpath (''%s'');', folder)
    'q = quantum.quantizer (''fixed'', ''round'', ''saturate'', [16 14]);'
    'qm = quantum.quantizer (''fixed'', ''round'', ''saturate'', [16 15]);'
    'qp = quantum.quantizer (''fixed'', ''round'', ''saturate'', [32 30]);'
    'qs = quantum.quantizer (''fixed'', ''round'', ''saturate'', [40 30]);'
    'b = [0.25 0.5 0.25]; a = [1 -0.5 0.25];'
    sprintf('x = quantize (qm, rand (%d, 1) - 0.5);', n)
    'c = morvikcascade (repmat ([b a], 4, 1), q, q, q, qm, qp, qs, qm);'
    'filter (c, x(1:100)); reset (c); morvik (b, a, x(1:100), zeros (3, 1), q, q, q, qm, qp, qs);'
    'kb = @(f) str2double (regexp (fileread (''/proc/self/status''), [f '':\s*(\d+)''], ''tokens'', ''once''){1});'
    'fid = fopen (''/proc/self/clear_refs'', ''w''); fprintf (fid, ''5''); fclose (fid);'
    'before = kb (''VmRSS'');'
  };
  if (strcmp (call, 'cascade'))
    lines{end+1} = 'y = filter (c, x);';
  else
    lines{end+1} = 'y = morvik (b, a, x, zeros (3, 1), q, q, q, qm, qp, qs);';
  end
  lines{end+1} = 'printf (''%d\n'', kb (''VmHWM'') - before);';
  script = [tempname() '.m'];
  fid = fopen (script, 'w');
  fprintf (fid, '%s\n', lines{:});
  fclose (fid);
  cleanup = onCleanup (@() delete (script));
  octave = fullfile (OCTAVE_HOME (), 'bin', 'octave-cli');
  [status, output] = system (sprintf ('MALLOC_MMAP_THRESHOLD_=131072 "%s" --norc --no-history --quiet --no-window-system "%s" 2>/dev/null', ...
                                      octave, script));
  if (status != 0)
    error ('freshCallPeak: the measuring process failed: %s', output);
  end
  bytesPerSample = str2double (strtok (output)) * 1024 / n;
end
