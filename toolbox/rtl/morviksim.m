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
## afterwards. @file{@var{name}.f} lists one file name per line, each a
## plain name of a file in @var{folder} (letters, digits, @samp{_},
## @samp{.} and @samp{-}, not starting with @samp{.} or @samp{-}, ending
## in @file{.v}); any other line is refused. The files are copied with
## Octave's own file functions and the tools are started without a shell
## parsing their arguments, so @var{folder} may be any folder name.
##
## @var{r} is a struct with fields @code{pass} (true when every sample
## matched), @code{samples}, @code{mismatches} and @code{log} (what the
## simulation printed, including the first mismatches). A design that does
## not compile, or a bench that ends without its summary line, is an error.
## @seealso{morvikverilog, morviksosverilog}
## @end deftypefn

function r = morviksim (folder, name)
  if (nargin != 2)
    print_usage ();
  end
  checkcharvector ('morviksim', 'FOLDER', folder);
  verilogcheckname ('morviksim', name);
  if (isempty (file_in_path (getenv ('PATH'), 'iverilog')) || isempty (file_in_path (getenv ('PATH'), 'vvp')))
    error ('morviksim: iverilog and vvp were not found on the PATH (Debian package iverilog)');
  end
  list = fullfile (folder, [name '.f']);
  if (! exist (list, 'file'))
    error ('morviksim: %s not found: write the design with morvikverilog first', list);
  end
  sources = sourcelist (list);
  files = [sources, {[name '_tb.v'], [name '_x.hex'], [name '_y.hex'], [name '_flags.hex']}];
  ## A folder of our own: mkdir reports an existing one as made, with a message.
  work = tempname ();
  [ok, msg] = mkdir (work);
  if (! ok || ! isempty (msg))
    error ('morvik:rtl', 'morviksim: cannot make the working folder %s: %s', work, msg);
  end
  cleanup = onCleanup (@() removefolder (work));
  for k = 1:numel (files)
    copybytes ('morviksim', fullfile (folder, files{k}), fullfile (work, files{k}), files{k});
  end
  [status, out] = runtool ('morviksim', work, 'iverilog', [{'-g2001', '-o', 'sim.vvp', '-s', [name '_tb']}, sources, {[name '_tb.v']}]);
  if (status != 0)
    error ('morviksim: iverilog failed:\n%s', out);
  end
  [status, out] = runtool ('morviksim', work, 'vvp', {'-n', 'sim.vvp'});
  tok = regexp (out, 'RESULT (PASS|FAIL) samples (\d+) mismatches (\d+)', 'tokens', 'once');
  if (status != 0 || isempty (tok))
    error ('morviksim: the simulation ended without its summary:\n%s', out);
  end
  r.pass = strcmp (tok{1}, 'PASS');
  r.samples = str2double (tok{2});
  r.mismatches = str2double (tok{3});
  r.log = out;
end

function sources = sourcelist (list)
  ## The file names that the list names, one per nonblank line. Each must be
  ## a plain name of a file beside the list, which neither a tool nor a
  ## shell could take for anything else: no folder, no option, no '..'.
  ## Split and trimmed by hand: strsplit and strtrim work with regexp, which
  ## refuses text that is not valid UTF-8. Blanks around a name (a carriage
  ## return, say) are no part of it.
  text = fileread (list);
  breaks = find (text == "\n");
  starts = [1, breaks + 1];
  ends = [breaks - 1, numel(text)];
  sources = {};
  for k = 1:numel (starts)
    line = text(starts(k):ends(k));
    inside = find (! isspace (line));
    if (isempty (inside))
      continue;
    end
    line = line(inside(1):inside(end));
    plain = all (ismember (line, ['A':'Z', 'a':'z', '0':'9', '_.-'])) ...
            && ! any (line(1) == '.-') && numel (line) > 2 && strcmp (line(end-1:end), '.v');
    if (! plain)
      error ('morvik:rtl', ['morviksim: %s, line %d: %s is not a plain name of a source file in the folder ' ...
                            '(letters, digits, ''_'', ''.'' and ''-'', not starting with ''.'' or ''-'', ending in .v)'], ...
             list, k, showntext (line));
    end
    sources{end + 1} = line;
  end
  if (isempty (sources))
    error ('morvik:rtl', 'morviksim: %s lists no source files', list);
  end
end

function removefolder (work)
  confirm_recursive_rmdir (false, 'local');
  rmdir (work, 's');
end
