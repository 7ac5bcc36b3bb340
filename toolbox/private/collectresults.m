## results = collectresults (folder, manifest, fn): the figures of every
## candidate from the result files of the split sweep manifest in folder.
## Names the jobs without a result, and refuses results of another split.
function results = collectresults (folder, manifest, fn)
  parts = cell (1, manifest.jobs);
  missing = [];
  for j = 1:manifest.jobs
    file = fullfile (folder, sprintf ('job_%04d.result.mat', j));
    if (! exist (file, 'file'))
      missing(end+1) = j;
      continue;
    end
    r = load (file);
    if (! (isfield (r, 'id') && strcmp (r.id, manifest.id) && r.number == j))
      error ('%s: %s belongs to another sweep than %s', fn, file, fullfile (folder, 'sweep.mat'));
    end
    parts{j} = r.results;
  end
  if (! isempty (missing))
    error ('%s: no result yet for job%s %s of %d in %s', fn, ifelse (numel (missing) > 1, 's', ''), ...
           strjoin (arrayfun (@num2str, missing, 'UniformOutput', false), ', '), manifest.jobs, folder);
  end
  results = [parts{:}];
end

function v = ifelse (condition, yes, no)
  if (condition)
    v = yes;
  else
    v = no;
  end
end
