## files = splitjobs (folder, problem, options, fn): the sweep problem as
## independent job files in folder (made if missing, refused if it holds a
## sweep already): job_0001.mat ... job_NNNN.mat, each with the signals and
## design and its share of the candidates, dealt out in turn; sweep.mat,
## the manifest that the merge reads; and morviksweepjob.m, the runner.
## Returns the job files' full names. Every name written is ours: folder is
## only ever a place.
function files = splitjobs (folder, problem, options, fn)
  if (! (ischar (folder) && isrow (folder)))
    error ('%s: FOLDER must be a folder name.', fn);
  end
  ## The first candidate's quantizers, so that a sweep whose format sets
  ## lack a role writes no jobs. Serially and on parcellfun each candidate's
  ## quantizers are made where it runs (their making is a fair part of the
  ## work), the first candidate's first, and an error there ends the sweep
  ## with its message.
  datapathquantizers (problem.candidates(1), problem.roundmode, problem.overflowmode, fn, ...
                      ! isempty (problem.g));
  if (! exist (folder, 'dir'))
    [ok, message] = mkdir (folder);
    if (! ok)
      error ('%s: cannot make the folder %s: %s', fn, folder, message);
    end
  end
  if (exist (fullfile (folder, 'sweep.mat'), 'file'))
    error ('%s: %s holds a sweep already (sweep.mat); split into a new or an empty folder.', fn, folder);
  end
  n = numel (problem.candidates);
  jobs = options.Jobs;
  if (isempty (jobs))
    jobs = options.Processes;
  end
  jobs = min (jobs, n);
  ## The identity that ties results to this split.
  manifest = struct ('id', sprintf ('%s-%d', datestr (now (), 'yyyymmddTHHMMSS'), ...
                                    randi (2 ^ 31)), ...
                     'jobs', jobs, 'candidates', problem.candidates, ...
                     'costname', problem.costname);
  ## Where this session finds morvik's module and morviksweep: the build
  ## folder (one place), or an installed package's two.
  toolbox = unique ({fileparts(which ('morvik')), fileparts(which ('morviksweep'))});
  files = cell (jobs, 1);
  common = rmfield (problem, 'candidates');
  for j = 1:jobs
    indices = j:jobs:n;
    job = struct ('id', manifest.id, 'number', j, 'indices', indices, 'problem', common, ...
                  'candidates', problem.candidates(indices), 'toolbox', {toolbox});
    files{j} = fullfile (folder, sprintf ('job_%04d.mat', j));
    save ('-binary', files{j}, '-struct', 'job');
  end
  writerunner (fullfile (folder, 'morviksweepjob.m'));
  save ('-binary', fullfile (folder, 'sweep.mat'), 'manifest');
end

function writerunner (file)
  lines = {
    '% morviksweepjob.m: runs one job of a sweep that morviksweep split into this'
    '% folder and writes its result beside it, job_NNNN.result.mat. Run it inside'
    '% the folder on a job file or its number (a job array''s task id):'
    '%   octave-cli --norc --quiet morviksweepjob.m job_0001.mat'
    '%   octave-cli --norc --quiet morviksweepjob.m 1'
    '% It finds morvik where the split found it (the build folder or the package''s'
    '% folders), or, where those do not exist, loads the installed package. Exits'
    '% with status 1 when the job fails.'
    'args = argv ();'
    'try'
    '  job = args{end};'
    '  if (all (isdigit (job)))'
    '    job = sprintf (''job_%04d.mat'', str2double (job));'
    '  end'
    '  where = load (job, ''toolbox'');'
    '  if (all (cellfun (@(folder) exist (folder, ''dir'') == 7, where.toolbox)))'
    '    addpath (where.toolbox{:});'
    '  else'
    '    pkg load morvik'
    '  end'
    '  morviksweep (''run'', job);'
    'catch err'
    '  fprintf (stderr, ''morviksweepjob: %s\n'', err.message);'
    '  exit (1);'
    'end'
  };
  fid = fopen (file, 'w');
  if (fid < 0)
    error ('morviksweep: cannot write %s', file);
  end
  fprintf (fid, '%s\n', lines{:});
  fclose (fid);
end
