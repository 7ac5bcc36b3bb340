## sweeptable (s): print the Pareto front of the sweep s (sweepsummary's):
## the roles that differ between candidates as columns, those alike in one
## line above.
function sweeptable (s)
  c = s.candidates;
  roles = fieldnames (c)';
  shown = @(entry) formattext (entry);
  varied = {};
  alike = {};
  for role = roles
    texts = arrayfun (@(e) shown (e.(role{1})), c, 'UniformOutput', false);
    if (numel (unique (texts)) > 1)
      varied{end+1} = role{1};
    else
      alike{end+1} = sprintf ('%s %s', role{1}, texts{1});
    end
  end
  printf ('%d candidates; the Pareto front (cost: %s), %d of them:\n', numel (c), ...
          s.costname, numel (s.front));
  if (! isempty (alike))
    printf ('  all with %s\n', strjoin (alike, ', '));
  end
  widths = cellfun (@(role) max (numel (role), 12), varied);
  printf ('%5s', '#');
  for k = 1:numel (varied)
    printf ('  %-*s', widths(k), varied{k});
  end
  printf ('  %9s  %9s  %8s\n', 'SQNR (dB)', 'overflows', 'cost');
  for i = s.front'
    printf ('%5d', i);
    for k = 1:numel (varied)
      printf ('  %-*s', widths(k), shown (c(i).(varied{k})));
    end
    printf ('  %9.1f  %9d  %8d\n', s.sqnr(i), s.overflows(i), s.cost(i));
  end
end

function text = formattext (entry)
  if (isempty (entry))
    text = '-';
  elseif (isnumeric (entry))
    text = sprintf ('[%d %d]', entry);
  elseif (any (strcmp (entry.mode, {'fixed', 'ufixed'})))
    text = sprintf ('%s[%d %d]', ifelse (strcmp (entry.mode, 'ufixed'), 'u', ''), entry.format);
  else
    text = entry.mode;
  end
end

function v = ifelse (condition, yes, no)
  if (condition)
    v = yes;
  else
    v = no;
  end
end
