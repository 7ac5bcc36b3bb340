function copybytes (fn, from, to, shown)
  % copybytes (fn, from, to, shown): copies the file from to the file to,
  % byte for byte, with Octave's own file functions, so that no shell sees
  % either name. A failure is an error of function fn that names the file
  % as shown and gives the reason.
  [in, msg] = fopen (from, 'r');
  if (in < 0)
    error ('morvik:rtl', '%s: cannot copy %s: %s', fn, shown, msg);
  end
  data = fread (in, Inf, 'uint8=>uint8');
  fclose (in);
  [out, msg] = fopen (to, 'w');
  if (out < 0)
    error ('morvik:rtl', '%s: cannot copy %s: %s', fn, shown, msg);
  end
  written = fwrite (out, data, 'uint8');
  status = fclose (out);
  if (written != numel (data) || status != 0)
    error ('morvik:rtl', '%s: cannot copy %s: writing %s failed', fn, shown, to);
  end
end
