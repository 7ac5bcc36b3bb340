function s = argdescription (v)
  % s = argdescription (v): what v is, for a message that says what an
  % argument got: its size and class, as in "a 1-by-5 double" or "an
  % 8-by-1 char".
  dims = strjoin (arrayfun (@num2str, size (v), 'UniformOutput', false), '-by-');
  lead = dims(1:find ([dims '-'] == '-', 1) - 1);
  ## "an" before eight, eleven and eighteen, alone or with thousands after them
  if (lead(1) == '8' || (mod (numel (lead), 3) == 2 && any (strcmp (lead(1:2), {'11', '18'}))))
    article = 'an';
  else
    article = 'a';
  end
  s = sprintf ('%s %s %s', article, dims, class (v));
end
