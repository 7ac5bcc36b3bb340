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

function files = writertl (emitter, folder, top, modules, comments, xhex, yhex, flags)
  ## files = writertl (emitter, folder, top, modules, comments, xhex, yhex,
  ## flags): writes, in the language of emitter (verilogemitter), each
  ## circuit of the cell array modules as <name><ext> with the header lines
  ## of the matching cell of comments (top is the circuit the bench drives),
  ## the list of sources <top><list ext>, the bench <top>_tb<ext> and its
  ## vectors <top>_x.hex, <top>_y.hex, <top>_flags.hex and its schedule
  ## <top>_idle.hex (benchschedule: the idle cycles before each sample;
  ## the bench knows where it resets the design); returns the paths
  ## written.
  if (! exist (folder, 'dir'))
    [ok, msg] = mkdir (folder);
    if (! ok)
      error ('morvik:rtl', 'cannot make folder %s: %s', folder, msg);
    endif
  endif
  name = top.name;
  files = {};
  sources = {};
  for k = 1:numel (modules)
    file = [modules{k}.name emitter.fileExtension];
    writetext (fullfile (folder, file), fitlines (emitter.module (modules{k}, comments{k}), emitter.comment));
    sources{end + 1} = file;
  endfor
  files = fullfile (folder, sources);
  files{end + 1} = fullfile (folder, [name emitter.listExtension]);
  writetext (files{end}, emitter.sourceList (sources));
  files{end + 1} = fullfile (folder, [name '_tb' emitter.fileExtension]);
  [idle, resetAt] = benchschedule (rows (xhex));
  writetext (files{end}, fitlines (emitter.bench (top, rows (xhex), resetAt), emitter.comment));
  files{end + 1} = fullfile (folder, [name '_x.hex']);
  writehex (files{end}, xhex);
  files{end + 1} = fullfile (folder, [name '_y.hex']);
  writehex (files{end}, yhex);
  files{end + 1} = fullfile (folder, [name '_flags.hex']);
  writehex (files{end}, flaghex (flags));
  files{end + 1} = fullfile (folder, [name '_idle.hex']);
  writehex (files{end}, hexdigits (idle, 1));
  files = files(:);
endfunction
