## Copyright (C) 2026 The morvik developers
##
## This program is free software: you can redistribute it and/or modify
## it under the terms of the GNU General Public License as published by
## the Free Software Foundation, either version 3 of the License, or
## (at your option) any later version.
##
## This program is distributed in the hope that it will be useful,
## but WITHOUT ANY WARRANTY; without even the implied warranty of
## MERCHANTABILITY or FITNESS FOR A PARTICULAR PURPOSE.  See the
## GNU General Public License for more details.
##
## You should have received a copy of the GNU General Public License
## along with this program; see the file COPYING.  If not, see
## <https://www.gnu.org/licenses/>.

## -*- texinfo -*-
## @deftypefn {} {@var{failed} =} runReadmeBlocks (@var{root}, @var{build}, @var{octave})
## Run every fenced @samp{octave} block of @file{@var{root}/README.md} on
## its own, each in a fresh octave (@var{octave} is the octave-cli to run),
## and compare what it prints with the output that the README states after
## it (@code{readmeBlocks}, @code{outputMatches}).
##
## A block runs in a temporary folder that stands for the repository's
## root: it holds a link to each of @var{root}'s entries and @file{build},
## a link to the build folder @var{build}, so that the blocks' names
## relative to @code{pwd} find everything, while whatever a block writes
## there stays out of the repository; @env{TMPDIR} points into the
## temporary folder too.  A block fails when Octave ends with an error,
## when its output is not the one stated, when it leaves a file in the
## root's place or changes the repository.  A block noted
## @samp{needs PROGRAM ...} is skipped when a PROGRAM is not on the
## @env{PATH}, one noted @samp{not run: REASON} always.
##
## Prints a line per block and the counts; returns the number of blocks
## that failed, or 1 if none ran.
## @end deftypefn

function failed = runReadmeBlocks (root, build, octave)
  [build_parent, build_name] = fileparts (make_absolute_filename (build));
  skipped = {'build'};
  if (is_same_file (build_parent, root))
    skipped{end+1} = build_name;
  endif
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
    endif
    problems = runBlock (block, root, build, octave, entries);
    now = repositoryFiles (root, skipped);
    if (! isequal (now, repository))
      problems{end+1} = sprintf ('changed the repository: %s', ...
                                 strjoin (setxor (now, repository), ', '));
      repository = now;
    endif
    if (isempty (problems))
      printf ('ok %s\n', where);
      counts.passed += 1;
    else
      printf ('FAILED %s\n%s\n', where, strjoin (problems, "\n"));
      counts.failed += 1;
    endif
  endfor
  printf ('%d passed, %d failed, %d skipped\n', counts.passed, counts.failed, counts.skipped);
  failed = counts.failed + (counts.passed == 0);
endfunction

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
    endif
  elseif (! isempty (note))
    error ('morvik:badReadme', 'runReadmeBlocks: unknown note "%s"', note);
  endif
endfunction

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
    endfor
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
    endif
    if (! outputMatches (printed, block.expected))
      problems{end+1} = sprintf ('stated output:\n%s\nprinted:\n%s', ...
                                 strjoin (block.expected, "\n"), strjoin (printed, "\n"));
    endif
    left = setdiff (repositoryFiles (view), links);
    if (! isempty (left))
      problems{end+1} = sprintf ('left in the repository''s root: %s', strjoin (left, ', '));
    endif
  unwind_protect_cleanup
    cd (old_folder);
    restoreTmpdir (old_tmpdir);
    ## The links go first, so that removing the folder never reaches into
    ## what they point to.
    for k = 1:numel (links)
      if (! isempty (lstat (fullfile (view, links{k}))))
        unlink (fullfile (view, links{k}));
      endif
    endfor
    confirm_recursive_rmdir (false, 'local');
    rmdir (work, 's');
  end_unwind_protect
endfunction

function restoreTmpdir (value)
  if (isempty (value))
    unsetenv ('TMPDIR');
  else
    setenv ('TMPDIR', value);
  endif
endfunction

function text = quoted (name)
  text = ['''' strrep(name, '''', '''\''''') ''''];
endfunction
