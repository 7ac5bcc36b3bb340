## -*- texinfo -*-
## @deftypefn {} {@var{r} =} morviksim (@var{folder}, @var{name})
## Simulate the design and test bench that @code{morvikverilog} or
## @code{morviksosverilog} wrote as @var{name} into @var{folder}, with Icarus
## Verilog (@command{iverilog} and @command{vvp}, Debian package
## @code{iverilog}), and report the result.
##
## The sources listed in @file{@var{name}.f}, the bench
## @file{@var{name}_tb.v} and its vectors are copied into a temporary
## folder, compiled as Verilog-2001 and run there; the folder is removed
## afterwards. @var{r} is a struct with fields @code{pass} (true when every
## sample matched), @code{samples}, @code{mismatches} and @code{log} (what
## the simulation printed, including the first mismatches). A design that
## does not compile, or a bench that ends without its summary line, is an
## error.
## @seealso{morvikverilog, morviksosverilog}
## @end deftypefn

function r = morviksim (folder, name)
  if (nargin != 2)
    print_usage ();
  end
  checkcharvector ('morviksim', 'FOLDER', folder);
  checkname ('morviksim', name);
  if (isempty (file_in_path (getenv ('PATH'), 'iverilog')) || isempty (file_in_path (getenv ('PATH'), 'vvp')))
    error ('morviksim: iverilog and vvp were not found on the PATH (Debian package iverilog)');
  end
  list = fullfile (folder, [name '.f']);
  if (! exist (list, 'file'))
    error ('morviksim: %s not found: write the design with morvikverilog first', list);
  end
  sources = strsplit (strtrim (fileread (list)), "\n");
  files = [sources, {[name '_tb.v'], [name '_x.hex'], [name '_y.hex'], [name '_flags.hex']}];
  work = tempname ();
  mkdir (work);
  cleanup = onCleanup (@() removefolder (work));
  for k = 1:numel (files)
    [ok, msg] = copyfile (fullfile (folder, files{k}), work);
    if (! ok)
      error ('morviksim: cannot copy %s: %s', files{k}, msg);
    end
  end
  [status, out] = system (sprintf ('cd %s && iverilog -g2001 -o sim.vvp -s %s_tb %s %s_tb.v 2>&1', ...
                                   quoted (work), name, strjoin (cellfun (@quoted, sources, 'UniformOutput', false), ' '), name));
  if (status != 0)
    error ('morviksim: iverilog failed:\n%s', out);
  end
  [status, out] = system (sprintf ('cd %s && vvp -n sim.vvp 2>&1', quoted (work)));
  tok = regexp (out, 'RESULT (PASS|FAIL) samples (\d+) mismatches (\d+)', 'tokens', 'once');
  if (status != 0 || isempty (tok))
    error ('morviksim: the simulation ended without its summary:\n%s', out);
  end
  r.pass = strcmp (tok{1}, 'PASS');
  r.samples = str2double (tok{2});
  r.mismatches = str2double (tok{3});
  r.log = out;
end

function s = quoted (path)
  s = ['''' strrep(path, '''', '''\''''') ''''];
end

function removefolder (work)
  confirm_recursive_rmdir (false, 'local');
  rmdir (work, 's');
end
