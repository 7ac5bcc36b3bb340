## s = mergejobs (folder, fn): the result of the sweep split into folder,
## from its manifest and every job's result file: what a serial run gives.
function s = mergejobs (folder, fn)
  if (! (ischar (folder) && isrow (folder)))
    error ('%s: FOLDER must be a folder name.', fn);
  end
  file = fullfile (folder, 'sweep.mat');
  if (! exist (file, 'file'))
    error ('%s: %s holds no sweep (no sweep.mat).', fn, folder);
  end
  m = load (file);
  results = collectresults (folder, m.manifest, fn);
  s = sweepsummary (m.manifest.candidates, results, m.manifest.costname);
end
