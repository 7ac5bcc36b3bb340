function failed = runReadmeBlocks (root, build, octave)
  % failed = runReadmeBlocks (root, build, octave): runs every ```octave
  % block of root/README.md on its own, each in a fresh octave (the
  % octave-cli to run), and compares what it prints with the output that
  % the README states after it (readmeBlocks, outputMatches).
  %
  % A block runs in a temporary folder that stands for the repository's
  % root: it holds a link to each of root's entries and 'build', a link to
  % the build folder build, so that the blocks' names relative to pwd find
  % everything, while whatever a block writes there stays out of the
  % repository; TMPDIR points into the temporary folder too. A block fails
  % when Octave ends with an error, when its output is not the one stated,
  % when it leaves a file in the root's place or changes the repository.
  % A block noted 'needs PROGRAM ...' is skipped when a PROGRAM is not on
  % the PATH, one noted 'not run: REASON' always.
  %
  % Prints a line per block and the counts; returns the number of blocks
  % that failed, or 1 if none ran.
  [build_parent, build_name] = fileparts (make_absolute_filename (build));
  skipped = {'build'};
  if (is_same_file (build_parent, root))
    skipped{end+1} = build_name;
  end
  repository = repositoryFiles (root, skipped);
  listing = dir (root);
  entries = setdiff ({listing.name}, [{'.', '..', '.git'}, skipped]);
  counts = struct ('passed', 0, 'failed', 0, 'skipped', 0);
  for block = readmeBlocks (fullfile (root, 'README.md'))
    where = sprintf ('README.md:%d', block.line);
    reason = skipReason (block.note);
    if (! isempty (reason))
      printf ('skipped %s: %s\n', where, reason);
      counts.skipped += 1;
      continue;
    end
    problems = runBlock (block, root, build, octave, entries);
    now = repositoryFiles (root, skipped);
    if (! isequal (now, repository))
      problems{end+1} = sprintf ('changed the repository: %s', ...
                                 strjoin (setxor (now, repository), ', '));
      repository = now;
    end
    if (isempty (problems))
      printf ('ok %s\n', where);
      counts.passed += 1;
    else
      printf ('FAILED %s\n%s\n', where, strjoin (problems, "\n"));
      counts.failed += 1;
    end
  end
  printf ('%d passed, %d failed, %d skipped\n', counts.passed, counts.failed, counts.skipped);
  failed = counts.failed + (counts.passed == 0);
end

function reason = skipReason (note)
  reason = '';
  if (strncmp (note, 'not run:', 8))
    reason = strtrim (note(9:end));
  elseif (strncmp (note, 'needs ', 6))
    programs = strsplit (strtrim (note(7:end)));
    missing = programs(cellfun ('isempty', cellfun (@(p) file_in_path (getenv ('PATH'), p), ...
                                                     programs, 'uniformoutput', false)));
    if (! isempty (missing))
      reason = sprintf ('%s not installed', strjoin (missing, ', '));
    end
  elseif (! isempty (note))
    error ('runReadmeBlocks: unknown note "%s"', note);
  end
end

function problems = runBlock (block, root, build, octave, entries)
  problems = {};
  work = tempname ();
  view = fullfile (work, 'root');
  scratch = fullfile (work, 'tmp');
  mkdir (view);
  mkdir (scratch);
  links = [entries, {'build'}];
  targets = [fullfile(root, entries), {build}];
  old_folder = pwd ();
  old_tmpdir = getenv ('TMPDIR');
  unwind_protect
    for k = 1:numel (links)
      symlink (targets{k}, fullfile (view, links{k}));
    end
    script = fullfile (work, 'block.m');
    fid = fopen (script, 'w');
    fprintf (fid, '%s\n', block.code);
    fclose (fid);
    cd (view);
    setenv ('TMPDIR', scratch);
    [status, printed] = system (sprintf ('%s --norc --no-history --quiet --no-window-system %s 2>%s', ...
                                         quoted (octave), quoted (script), ...
                                         quoted (fullfile (work, 'stderr'))));
    cd (old_folder);
    restoreTmpdir (old_tmpdir);
    printed = strsplit (printed, "\n");
    if (status != 0)
      problems{end+1} = sprintf ('octave ended with status %d (line n of block.m is line %d + n of README.md):\n%s', ...
                                 status, block.line, fileread (fullfile (work, 'stderr')));
    end
    if (! outputMatches (printed, block.expected))
      problems{end+1} = sprintf ('stated output:\n%s\nprinted:\n%s', ...
                                 strjoin (block.expected, "\n"), strjoin (printed, "\n"));
    end
    left = setdiff (repositoryFiles (view), links);
    if (! isempty (left))
      problems{end+1} = sprintf ('left in the repository''s root: %s', strjoin (left, ', '));
    end
  unwind_protect_cleanup
    cd (old_folder);
    restoreTmpdir (old_tmpdir);
    ## The links go first, so that removing the folder never reaches into
    ## what they point to.
    for k = 1:numel (links)
      if (! isempty (lstat (fullfile (view, links{k}))))
        unlink (fullfile (view, links{k}));
      end
    end
    confirm_recursive_rmdir (false, 'local');
    rmdir (work, 's');
  end_unwind_protect
end

function restoreTmpdir (value)
  if (isempty (value))
    unsetenv ('TMPDIR');
  else
    setenv ('TMPDIR', value);
  end
end

function text = quoted (name)
  text = ['''' strrep(name, '''', '''\''''') ''''];
end
