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
## @deftypefn  {} {@var{r} =} morviksim (@var{folder}, @var{name})
## @deftypefnx {} {@var{r} =} morviksim (@var{folder}, @var{name}, @var{option}, @var{value}, @dots{})
## Simulate the design and test bench that @code{morvikverilog} or
## @code{morviksosverilog} wrote as @var{name} into @var{folder}, and report
## the result: Verilog with Icarus Verilog (@command{iverilog} and
## @command{vvp}, Debian package @code{iverilog}), VHDL-2008 with GHDL
## (@command{ghdl -a --std=08}, @command{-e} and @command{-r}, Debian
## package @code{ghdl}).
##
## Option @code{'Language'}, @code{'verilog'} or @code{'vhdl'}, says which
## design to run; by default the one whose source list is in @var{folder}
## (Verilog when both are). The sources listed in @file{@var{name}.f} (for
## VHDL @file{@var{name}.vhd.f}), the bench @file{@var{name}_tb.v}
## (@file{@var{name}_tb.vhd}) and its vectors are copied into a temporary
## folder, compiled and run there; the folder is removed afterwards. The
## list names one file per line, each a plain name of a file in
## @var{folder} (letters, digits, @samp{_}, @samp{.} and @samp{-}, not
## starting with @samp{.} or @samp{-}, ending in @file{.v}, or @file{.vhd}
## for VHDL); any other line is refused. The files are copied with
## Octave's own file functions and the tools are started without a shell
## parsing their arguments, so @var{folder} may be any folder name.
##
## The bench presents the samples with random idle cycles between them,
## resets the design in mid-stream and presents them all again, and checks
## each sample's output at the design's latency; it prints every mismatch
## with its sample number and the expected and actual values (@code{y} in
## decimal) and ends with the number of mismatches. With option
## @code{'Wave', true} the simulation dumps every signal to
## @file{@var{name}.vcd} in @var{folder}.
##
## @var{r} is a struct with fields @code{pass} (true when every sample
## matched), @code{samples}, @code{mismatches}, @code{log} (what the
## simulation printed, every mismatch included) and @code{wave} (the path
## of the dump, or empty). A design that does
## not compile, or a bench that ends without its summary line, is an error.
## @seealso{morvikverilog, morviksosverilog}
## @end deftypefn

function r = morviksim (folder, name, varargin)
  if (nargin < 2)
    print_usage ();
  endif
  fn = 'morviksim';
  checkcharvector (fn, 'FOLDER', folder);
  checkrtlname (fn, name);
  opts = rtloptions (fn, varargin, struct ('Language', '', 'Wave', false), ...
                     struct ('Language', {{'verilog', 'vhdl'}}));
  language = opts.Language;
  if (isempty (language))
    ## The language whose source list is there, Verilog when both are.
    language = ifelse (! exist (fullfile (folder, [name '.f']), 'file') ...
                       && exist (fullfile (folder, [name '.vhd.f']), 'file'), 'vhdl', 'verilog');
  endif
  if (strcmp (language, 'verilog'))
    tools = {'iverilog', 'vvp'};
    package = 'iverilog';
    ext = '.v';
    listExt = '.f';
  else
    tools = {'ghdl'};
    package = 'ghdl';
    ext = '.vhd';
    listExt = '.vhd.f';
  endif
  for k = 1:numel (tools)
    if (isempty (file_in_path (getenv ('PATH'), tools{k})))
      error ('morviksim: %s %s not found on the PATH (Debian package %s)', strjoin (tools, ' and '), ...
             ifelse (numel (tools) > 1, 'were', 'was'), package);
    endif
  endfor
  list = fullfile (folder, [name listExt]);
  if (! exist (list, 'file'))
    error ('morviksim: %s not found: write the design with morvikverilog first', list);
  endif
  sources = sourcelist (list, ext);
  bench = [name '_tb' ext];
  files = [sources, {bench, [name '_x.hex'], [name '_y.hex'], [name '_flags.hex'], [name '_idle.hex']}];
  ## A folder of our own: mkdir reports an existing one as made, with a message.
  work = tempname ();
  [ok, msg] = mkdir (work);
  if (! ok || ! isempty (msg))
    error ('morvik:rtl', 'morviksim: cannot make the working folder %s: %s', work, msg);
  endif
  cleanup = onCleanup (@() removefolder (work));
  for k = 1:numel (files)
    copybytes (fn, fullfile (folder, files{k}), fullfile (work, files{k}), files{k});
  endfor
  if (strcmp (language, 'verilog'))
    [status, out] = runtool (fn, work, 'iverilog', [{'-g2001', '-o', 'sim.vvp', '-s', [name '_tb']}, sources, {bench}]);
    if (status != 0)
      error ('morviksim: iverilog failed:\n%s', out);
    endif
    [status, out] = runtool (fn, work, 'vvp', [{'-n', 'sim.vvp'}, ifelse(opts.Wave, {'+wave'}, {})]);
  else
    [status, out] = runtool (fn, work, 'ghdl', [{'-a', '--std=08'}, sources, {bench}]);
    if (status == 0)
      [status, out] = runtool (fn, work, 'ghdl', {'-e', '--std=08', [name '_tb']});
    endif
    if (status != 0)
      error ('morviksim: ghdl failed:\n%s', out);
    endif
    [status, out] = runtool (fn, work, 'ghdl', [{'-r', '--std=08', [name '_tb']}, ...
                                                 ifelse(opts.Wave, {['--vcd=' name '.vcd']}, {})]);
  endif
  tok = regexp (out, 'RESULT (PASS|FAIL) samples (\d+) mismatches (\d+)', 'tokens', 'once');
  if (status != 0 || isempty (tok))
    error ('morviksim: the simulation ended without its summary:\n%s', out);
  endif
  r.pass = strcmp (tok{1}, 'PASS');
  r.samples = str2double (tok{2});
  r.mismatches = str2double (tok{3});
  r.log = out;
  r.wave = '';
  if (opts.Wave)
    r.wave = fullfile (folder, [name '.vcd']);
    copybytes (fn, fullfile (work, [name '.vcd']), r.wave, [name '.vcd']);
  endif
endfunction

function sources = sourcelist (list, ext)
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
    endif
    line = line(inside(1):inside(end));
    plain = all (ismember (line, ['A':'Z', 'a':'z', '0':'9', '_.-'])) ...
            && ! any (line(1) == '.-') && numel (line) > numel (ext) ...
            && strcmp (line(end - numel (ext) + 1:end), ext);
    if (! plain)
      error ('morvik:rtl', ['morviksim: %s, line %d: %s is not a plain name of a source file in the folder ' ...
                            '(letters, digits, ''_'', ''.'' and ''-'', not starting with ''.'' or ''-'', ending in %s)'], ...
             list, k, showntext (line), ext);
    endif
    sources{end + 1} = line;
  endfor
  if (isempty (sources))
    error ('morvik:rtl', 'morviksim: %s lists no source files', list);
  endif
endfunction

function removefolder (work)
  confirm_recursive_rmdir (false, 'local');
  rmdir (work, 's');
endfunction

%!test
%! ## A written design passes its bench, and one changed expected word makes
%! ## it fail: the first sample is checked before the bench's reset in
%! ## mid-stream and again after it, two mismatches. Skipped where Icarus
%! ## Verilog is missing.
%! if (isempty (file_in_path (getenv ('PATH'), 'iverilog')))
%!   disp ('morviksim: iverilog is not on the PATH: test skipped');
%!   return;
%! end
%! q = quantum.quantizer ('fixed', 'round', 'saturate', [10 8]);
%! qs = quantum.quantizer ('fixed', 'round', 'saturate', [20 12]);
%! x = quantize (q, 0.9 * cos ((0:15)' / 2));
%! folder = tempname ();
%! unwind_protect
%!   morvikverilog ([0.5 0.25], [1 -0.5], x, q, q, q, q, q, qs, qs, 'sec', folder);
%!   r = morviksim (folder, 'sec');
%!   assert ([r.pass, r.samples, r.mismatches], [true, 16, 0]);
%!   expected = fullfile (folder, 'sec_y.hex');
%!   words = fileread (expected);
%!   words(1) = char ('0' + (words(1) == '0'));
%!   fid = fopen (expected, 'w');
%!   fputs (fid, words);
%!   fclose (fid);
%!   r = morviksim (folder, 'sec');
%!   assert ([r.pass, r.samples, r.mismatches], [false, 16, 2]);
%! unwind_protect_cleanup
%!   confirm_recursive_rmdir (false, 'local');
%!   if (exist (folder, 'dir'))
%!     rmdir (folder, 's');
%!   end
%! end_unwind_protect

%!error <morviksim: FOLDER must be a character vector, got a 1-by-1 double> morviksim (1, 'sec')

%!demo
%! ## A first-order section written by morvikverilog and simulated, the
%! ## bench's summary printed; the files live in a temporary folder.
%! if (isempty (file_in_path (getenv ('PATH'), 'iverilog')))
%!   disp ('iverilog is not on the PATH (Debian package iverilog): nothing to simulate');
%! else
%!   q = quantum.quantizer ('fixed', 'round', 'saturate', [10 8]);
%!   qs = quantum.quantizer ('fixed', 'round', 'saturate', [20 12]);
%!   x = quantize (q, 0.9 * cos ((0:15)' / 2));
%!   folder = tempname ();
%!   morvikverilog ([0.5 0.25], [1 -0.5], x, q, q, q, q, q, qs, qs, 'sec', folder);
%!   r = morviksim (folder, 'sec')
%!   confirm_recursive_rmdir (false, 'local');
%!   rmdir (folder, 's');
%! end
