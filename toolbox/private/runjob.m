## runjob (file, fn): one job of a split sweep: evaluates the job file's
## candidates and writes job_NNNN.result.mat beside it, through a
## temporary file renamed at the end, so that a result file is whole or
## absent.
function runjob (file, fn)
  if (! (ischar (file) && isrow (file)))
    error ('%s: JOBFILE must be a file name.', fn);
  end
  job = load (file);
  if (! all (isfield (job, {'id', 'number', 'indices', 'problem', 'candidates'})))
    error ('%s: %s is not a job file of a sweep.', fn, file);
  end
  result = struct ('id', job.id, 'number', job.number, ...
                   'results', sweepchunk (job.problem, job.candidates, job.indices));
  [folder, name] = fileparts (file);
  target = fullfile (folder, [name '.result.mat']);
  partial = [target '.partial'];
  save ('-binary', partial, '-struct', 'result');
  [ok, message] = rename (partial, target);
  if (ok != 0)
    error ('%s: cannot write %s: %s', fn, target, message);
  end
end
