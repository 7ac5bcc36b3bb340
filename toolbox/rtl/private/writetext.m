function writetext (file, text)
  % writetext (file, text): writes text to file, replacing it.
  [fid, msg] = fopen (file, 'w');
  if (fid < 0)
    error ('morvik:rtl', 'cannot write %s: %s', file, msg);
  end
  fputs (fid, text);
  fclose (fid);
end
