function files = writertl (folder, top, modules, comments, xhex, yhex, flags)
  % files = writertl (folder, top, modules, comments, xhex, yhex, flags):
  % writes each circuit of the cell array modules as <name>.v with the
  % header lines of the matching cell of comments (top is the circuit the
  % bench drives), the list of sources <top>.f, the bench <top>_tb.v and
  % its vectors; returns the paths written.
  if (! exist (folder, 'dir'))
    [ok, msg] = mkdir (folder);
    if (! ok)
      error ('morvik:rtl', 'cannot make folder %s: %s', folder, msg);
    end
  end
  name = top.name;
  files = {};
  sources = {};
  for k = 1:numel (modules)
    file = [modules{k}.name '.v'];
    writetext (fullfile (folder, file), verilogmodule (modules{k}, comments{k}));
    sources{end + 1} = file;
  end
  files = fullfile (folder, sources);
  files{end + 1} = fullfile (folder, [name '.f']);
  writetext (files{end}, [strjoin(sources, "\n") "\n"]);
  files{end + 1} = fullfile (folder, [name '_tb.v']);
  writetext (files{end}, verilogbench (top, rows (xhex)));
  files{end + 1} = fullfile (folder, [name '_x.hex']);
  writehex (files{end}, xhex);
  files{end + 1} = fullfile (folder, [name '_y.hex']);
  writehex (files{end}, yhex);
  files{end + 1} = fullfile (folder, [name '_flags.hex']);
  writehex (files{end}, flaghex (flags));
  files = files(:);
end
