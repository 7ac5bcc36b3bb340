## options = parseoptions (fn, args, defaults): the name/value pairs args (a
## cell) over the struct defaults, whose fields are the names allowed; names
## are matched without regard to case and stored under the default's
## spelling.
function options = parseoptions (fn, args, defaults)
  options = defaults;
  names = fieldnames (defaults);
  if (mod (numel (args), 2) != 0)
    error ('%s: options come in name/value pairs.', fn);
  end
  for k = 1:2:numel (args)
    name = args{k};
    if (! (ischar (name) && isrow (name)))
      error ('%s: option %d: a name must be text.', fn, (k + 1) / 2);
    end
    match = find (strcmpi (name, names));
    if (isempty (match))
      error ('%s: unknown option "%s"; the options are %s.', fn, name, strjoin (names', ', '));
    end
    options.(names{match}) = args{k + 1};
  end
end
