% Each example, run as its help says from another working folder, writes
% only what it documents, removes its temporary folders, and adds no
% variable beyond those it documents.

%!function [added, files] = run_example (name, inputs)
%!  ## Runs examples/NAME with run() from a fresh working folder, with
%!  ## TMPDIR in a fresh folder and the variables of the struct INPUTS set
%!  ## (a function handle is called there for its value). Returns the
%!  ## variables the example added and the files it left: 'tmp/...' in
%!  ## TMPDIR, 'cwd/...' in the working folder and 'repository/...'.
%!  root = fileparts (fileparts (fileparts (fileparts (which ('assertSameBits')))));
%!  [build_parent, build_name] = fileparts (fileparts (fileparts (which ('morvik'))));
%!  skipped = {'build'};
%!  if (is_same_file (build_parent, root))
%!    skipped{end+1} = build_name;
%!  end
%!  work = tempname ();
%!  mkdir (fullfile (work, 'cwd'));
%!  mkdir (fullfile (work, 'tmp'));
%!  before = repositoryFiles (root, skipped);
%!  old_folder = pwd ();
%!  old_tmpdir = getenv ('TMPDIR');
%!  unwind_protect
%!    cd (fullfile (work, 'cwd'));
%!    setenv ('TMPDIR', fullfile (work, 'tmp'));
%!    added = variables_added (fullfile (root, 'examples', name), inputs);
%!    files = [strcat('tmp/', repositoryFiles (fullfile (work, 'tmp'))), ...
%!             strcat('cwd/', repositoryFiles (fullfile (work, 'cwd'))), ...
%!             strcat('repository/', setxor (repositoryFiles (root, skipped), before))];
%!  unwind_protect_cleanup
%!    cd (old_folder);
%!    if (isempty (old_tmpdir))
%!      unsetenv ('TMPDIR');
%!    else
%!      setenv ('TMPDIR', old_tmpdir);
%!    end
%!    confirm_recursive_rmdir (false, 'local');
%!    rmdir (work, 's');
%!  end_unwind_protect
%!endfunction

%!function added = variables_added (script, inputs)
%!  for [value, key] = inputs
%!    if (is_function_handle (value))
%!      value = value ();
%!    end
%!    eval (sprintf ('%s = value;', key));
%!  end
%!  clear value key
%!  existing__ = who ();
%!  printed__ = evalc ('run (script)');
%!  added = setdiff (who (), [existing__; {'existing__'; 'printed__'}])';
%!endfunction

%!test
%! in_tmp = @(name) @() fullfile (tempdir (), name);
%! ## Written without a space before the parentheses: inside braces it
%! ## would separate elements.
%! cases = {
%!   'morvik_demo.m',       struct('demo_png', in_tmp('demo.png')), {},         {'tmp/demo.png'}
%!   'morvik_demo.m',       struct(),                               {},         {'tmp/morvik_demo.png'}
%!   'quantizer_demo.m',    struct(),                               {},         {}
%!   'testbench_vectors.m', struct(),                               {'x', 'y'}, {}
%!   'testbench_vectors.m', struct('folder', in_tmp('tb')),         {'x', 'y'}, ...
%!                                                {'tmp/tb', 'tmp/tb/x.hex', 'tmp/tb/y.hex'}
%! };
%! for k = 1:rows (cases)
%!   [name, inputs, variables, written] = cases{k,:};
%!   [added, files] = run_example (name, inputs);
%!   given = strjoin (fieldnames (inputs), ', ');
%!   assert (strcmp (strjoin (added, ', '), strjoin (variables, ', ')), ...
%!           '%s given {%s} added the variables {%s}', name, given, strjoin (added, ', '));
%!   assert (strcmp (strjoin (files, ', '), strjoin (written, ', ')), ...
%!           '%s given {%s} left the files {%s}', name, given, strjoin (files, ', '));
%! end
