function files = writertl (emitter, folder, top, modules, comments, xhex, yhex, flags)
  % files = writertl (emitter, folder, top, modules, comments, xhex, yhex,
  % flags): writes, in the language of emitter (verilogemitter), each
  % circuit of the cell array modules as <name><ext> with the header lines
  % of the matching cell of comments (top is the circuit the bench drives),
  % the list of sources <top><list ext>, the bench <top>_tb<ext> and its
  % vectors <top>_x.hex, <top>_y.hex, <top>_flags.hex; returns the paths
  % written.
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
    file = [modules{k}.name emitter.fileExtension];
    writetext (fullfile (folder, file), emitter.module (modules{k}, comments{k}));
    sources{end + 1} = file;
  end
  files = fullfile (folder, sources);
  files{end + 1} = fullfile (folder, [name emitter.listExtension]);
  writetext (files{end}, emitter.sourceList (sources));
  files{end + 1} = fullfile (folder, [name '_tb' emitter.fileExtension]);
  writetext (files{end}, emitter.bench (top, rows (xhex)));
  files{end + 1} = fullfile (folder, [name '_x.hex']);
  writehex (files{end}, xhex);
  files{end + 1} = fullfile (folder, [name '_y.hex']);
  writehex (files{end}, yhex);
  files{end + 1} = fullfile (folder, [name '_flags.hex']);
  writehex (files{end}, flaghex (flags));
  files = files(:);
end
