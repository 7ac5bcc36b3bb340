## -*- texinfo -*-
## @deftypefn  {} {@var{s} =} morviksweep (@var{sos}, @var{g}, @var{x}, @var{candidates}, @var{name}, @var{value}, @dots{})
## @deftypefnx {} {@var{jobs} =} morviksweep ("split", @var{folder}, @var{sos}, @var{g}, @var{x}, @var{candidates}, @var{name}, @var{value}, @dots{})
## @deftypefnx {} {} morviksweep ("run", @var{jobfile})
## @deftypefnx {} {@var{s} =} morviksweep ("merge", @var{folder}, @var{name}, @var{value}, @dots{})
## Evaluate candidate format sets of a cascade on a test signal: SQNR,
## overflows and cost of each, and the Pareto front of cost against SQNR.
##
## @var{sos} (one row @code{[b0 b1 b2 a0 a1 a2]} per section) and @var{g}
## (a real scalar, or @code{[]} for no gain) are the design in double
## precision; @var{x} is the test signal, a real column.  @var{candidates}
## is a struct array of format sets, one per candidate, each a struct with
## the roles of @code{morvikerror} (@code{coefficient},
## @code{multiplicand}, @code{product}, @code{sum}, optionally
## @code{output}, @code{gain}, @code{gaincoefficient}, @code{aux1},
## @code{aux2}), each @code{[wordlength fractionlength]} or a struct with
## @code{mode} and @code{format} (and optionally @code{roundmode},
## @code{overflowmode}), as @code{morvikgrid} makes them.  One format set
## serves every section, as in @code{morviksos}.
##
## Each candidate is one @code{morviksos} run on fresh quantizers, its
## SQNR 10 log10 (sum (ideal.^2) / sum ((y - ideal).^2)) against the ideal
## filter (@var{sos} and @var{g} as designed, in double precision) and its
## overflows those of its gain, multiplicand, product, sum and output
## quantizers.  Its cost figures, per section: two states read, each a sum
## word (@code{statebits}), and a multiplier for each coefficient that is
## neither zero nor a power of two (a(1) left out where it counts as 1),
## each with a product word (@code{productbits}, plus the gain's product
## word) and of the size coefficient bits × multiplicand bits
## (@code{multiplierbits}).
##
## Options:
## @table @asis
## @item @qcode{"Engine"}, @var{e}
## @qcode{"serial"} (default), @qcode{"parcellfun"} (local processes
## through Octave's parallel package, @code{pkg load parallel}) or
## @qcode{"gnuparallel"} (the job files below, run by GNU Parallel on this
## machine, then merged).  Every engine gives the same result, bit for bit.
## parcellfun's processes stay up between calls, so the first parcellfun
## call of a session also starts them; a sweep's problem reaches them once,
## through a temporary file in @code{tempdir} that the sweep removes.
## @item @qcode{"Processes"}, @var{n}
## The processes of parcellfun and GNU Parallel (default @code{nproc}).
## @item @qcode{"Jobs"}, @var{n}
## The job files of a split (default: as many as processes, at most one
## per candidate).
## @item @qcode{"Folder"}, @var{folder}
## For @qcode{"gnuparallel"}: the job folder, kept (default: a temporary
## folder, removed after).
## @item @qcode{"Cost"}, @var{c}
## @qcode{"bits"} (default: @code{statebits} + @code{productbits}),
## @qcode{"multiplier"} (@code{multiplierbits}) or a function handle,
## given a struct with those figures, @code{multipliers} and the
## @code{candidate}, that returns the cost.
## @item @qcode{"RoundMode"}, @qcode{"OverflowMode"}
## For the formats that name none: default @qcode{"round"} and
## @qcode{"saturate"}.
## @item @qcode{"Print"}, @var{tf}
## Print the Pareto front as a table (default true).
## @item @qcode{"Plot"}, @var{file}
## Write cost against SQNR, the front joined up, into the PNG file
## @var{file} (off screen, through gnuplot).
## @end table
##
## @var{s} has one row per candidate in @code{sqnr}, @code{overflows},
## @code{roleoverflows} (columns as named by @code{overflowroles}),
## @code{multipliers}, @code{statebits}, @code{productbits},
## @code{multiplierbits} and @code{cost}; @code{candidates},
## @code{costname}, and @code{front}, the indices of the Pareto front (no
## other candidate costs no more and reaches a higher SQNR), by rising
## cost.
##
## @strong{Beyond one machine.}  @code{morviksweep ("split", @var{folder},
## @dots{})} writes the sweep into @var{folder} (made if missing; refused
## if it already holds a sweep) as independent job files
## @file{job_0001.mat}, @dots{}, a manifest @file{sweep.mat} and the job
## runner @file{morviksweepjob.m}, and returns the job files' names.  Each
## job is one run of the runner, inside @var{folder}, on one job file or
## its number, and writes @file{job_NNNN.result.mat} beside it; the runner
## finds morvik where the split found it (the build folder, or the
## package's folders), or loads the installed package where those do not
## exist:
## @example
## cd FOLDER
## parallel -q octave-cli --norc --quiet morviksweepjob.m @{@} ::: job_*.mat
## @end example
## On remote hosts (each with Octave and morvik, the build folder or the
## package) GNU Parallel copies the files there and back:
## @example
## parallel -q --sshlogin host1,host2 --basefile morviksweepjob.m \
##   --transferfile @{@} --return @{.@}.result.mat --cleanup \
##   octave-cli --norc --quiet morviksweepjob.m @{@} ::: job_*.mat
## @end example
## A batch system's job array runs task @var{i} as @code{octave-cli
## --norc --quiet morviksweepjob.m @var{i}} inside @var{folder} (on a
## shared file system).  @code{morviksweep ("merge", @var{folder})} then
## reads every result and gives what a serial run gives; it names the jobs
## whose results are missing.  The folder's name is only ever an argument:
## no shell sees it, and every file written lies inside it.
## @code{morviksweep ("run", @var{jobfile})} is what the runner calls.
##
## Example: multiplicand and sum word lengths of a biquad.
## @example
## @group
## sos = [0.0675 0.135 0.0675 1 -1.143 0.4128];
## base = struct ("coefficient", [16 14], "multiplicand", [16 13], ...
##                "product", [32 28], "sum", [40 28]);
## c = morvikgrid (base, "multiplicand", 10:2:16, "sum", 24:4:36);
## x = 0.4 * sin (2*pi*0.0123*(0:4999)') + 0.4 * sin (2*pi*0.2377*(0:4999)');
## s = morviksweep (sos, [], x, c);
## @end group
## @end example
## @seealso{morvikgrid, morvikformats, morvikerror, parcellfun}
## @end deftypefn

function varargout = morviksweep (varargin)
  fn = 'morviksweep';
  if (nargin >= 1 && ischar (varargin{1}))
    switch (varargin{1})
      case 'split'
        if (nargin < 6)
          print_usage ();
        end
        [problem, options] = setup (varargin{3:6}, varargin(7:end));
        varargout{1} = splitjobs (varargin{2}, problem, options, fn);
      case 'run'
        if (nargin != 2)
          print_usage ();
        end
        runjob (varargin{2}, fn);
      case 'merge'
        if (nargin < 2)
          print_usage ();
        end
        options = parseoptions (fn, varargin(3:end), struct ('Print', true, 'Plot', ''));
        s = mergejobs (varargin{2}, fn);
        varargout{1} = report (s, options);
      otherwise
        error ('%s: the first argument is SOS, or one of "split", "run" and "merge"; got "%s".', ...
               fn, varargin{1});
    end
    return;
  end
  if (nargin < 4)
    print_usage ();
  end
  [problem, options] = setup (varargin{1:4}, varargin(5:end));
  switch (options.Engine)
    case 'serial'
      results = sweepchunk (problem, problem.candidates, 1:numel (problem.candidates));
    case 'parcellfun'
      results = parcellfunsweep (problem, options.Processes, fn);
    case 'gnuparallel'
      results = gnuparallelsweep (problem, options, fn);
    otherwise
      error ('%s: Engine must be "serial", "parcellfun" or "gnuparallel".', fn);
  end
  s = sweepsummary (problem.candidates, results, problem.costname);
  varargout{1} = report (s, options);
end

function [problem, options] = setup (sos, g, x, candidates, args)
  fn = 'morviksweep';
  options = parseoptions (fn, args, struct ('Engine', 'serial', 'Processes', nproc (), ...
                                           'Jobs', [], 'Folder', '', 'Cost', 'bits', ...
                                           'RoundMode', 'round', 'OverflowMode', 'saturate', ...
                                           'Print', true, 'Plot', ''));
  if (! (isa (sos, 'double') && isreal (sos) && ismatrix (sos) && columns (sos) == 6 ...
         && rows (sos) >= 1 && all (isfinite (sos(:))) && all (sos(:,4) != 0)))
    error ('%s: SOS must be an L-by-6 real double matrix, one row [b0 b1 b2 a0 a1 a2] per section, a0 not 0.', fn);
  end
  if (! (isempty (g) || (isa (g, 'double') && isscalar (g) && isreal (g) && isfinite (g))))
    error ('%s: G must be a real scalar double, or [] for no gain.', fn);
  end
  if (! (isa (x, 'double') && isreal (x) && iscolumn (x) && ! isempty (x) && all (isfinite (x))))
    error ('%s: X must be a real, finite, non-empty double column.', fn);
  end
  if (! (isstruct (candidates) && ! isempty (candidates)))
    error ('%s: CANDIDATES must be a non-empty struct array of format sets.', fn);
  end
  for name = {'Processes', 'Jobs'}
    n = options.(name{1});
    if (! isempty (n) && ! (isnumeric (n) && isscalar (n) && n == fix (n) && n >= 1))
      error ('%s: %s must be a positive integer.', fn, name{1});
    end
  end
  if (is_function_handle (options.Cost))
    costname = func2str (options.Cost);
  elseif (ischar (options.Cost) && any (strcmp (options.Cost, {'bits', 'multiplier'})))
    costname = ifelse (strcmp (options.Cost, 'bits'), 'state and product bits', ...
                       'multiplier bits');
  else
    error ('%s: Cost must be "bits", "multiplier" or a function handle.', fn);
  end
  u = x;
  if (! isempty (g))
    u = g * x;
  end
  for k = 1:rows (sos)
    u = filter (sos(k,1:3), sos(k,4:6), u);
  end
  problem = struct ('sos', sos, 'g', g, 'x', x, 'ideal', u, 'candidates', candidates(:), ...
                    'roundmode', options.RoundMode, 'overflowmode', options.OverflowMode, ...
                    'cost', options.Cost, 'costname', costname);
end

function s = report (s, options)
  if (options.Print)
    sweeptable (s);
  end
  if (! isempty (options.Plot))
    if (! (ischar (options.Plot) && isrow (options.Plot)))
      error ('morviksweep: Plot must name a PNG file.');
    end
    sweepplot (s, options.Plot);
  end
end

function results = parcellfunsweep (problem, processes, fn)
  if (! exist ('parcellfun'))
    try
      pkg load parallel
    catch
      error ('%s: the parcellfun engine needs Octave''s parallel package (Debian: octave-parallel).', fn);
    end
  end
  n = numel (problem.candidates);
  processes = min (processes, n);
  ## Two tasks per process, the candidates dealt out in turn so that each
  ## gets a share of every part of the grid; parcellfun hands the second
  ## round of tasks to the processes that are free first, which evens out
  ## processes that run slower than others on a shared machine. The problem
  ## goes once, through a file that each process reads at its first task
  ## (sweeptask); a task carries only its candidates' numbers.
  tasks = min (n, 2 * processes);
  chunks = arrayfun (@(t) t:tasks:n, 1:tasks, 'UniformOutput', false);
  problem.id = sprintf ('%d-%.6f-%d', getpid (), time (), randi (2 ^ 31));
  file = [tempname() '.mat'];
  cleanup = onCleanup (@() removefile (file));
  save ('-binary', file, '-struct', 'problem');
  parts = parcellfun (processes, @sweeptask, repmat ({file}, 1, tasks), repmat ({problem.id}, 1, tasks), ...
                      chunks, 'UniformOutput', false, 'VerboseLevel', 0, 'ErrorHandler', @taskfailure);
  failed = find (cellfun (@(part) isfield (part, 'failure'), parts), 1);
  if (! isempty (failed))
    error ('%s', parts{failed}.failure);
  end
  results = [parts{:}];
end

function results = gnuparallelsweep (problem, options, fn)
  folder = options.Folder;
  temporary = isempty (folder);
  if (temporary)
    folder = tempname ();
  end
  jobs = options.Jobs;
  if (isempty (jobs))
    jobs = options.Processes;
  end
  options.Jobs = jobs;
  files = splitjobs (folder, problem, options, fn);
  if (temporary)
    cleanup = onCleanup (@() removefolder (folder));
  end
  [~, names] = cellfun (@fileparts, files, 'UniformOutput', false);
  octave = fullfile (OCTAVE_HOME (), 'bin', 'octave-cli');
  if (! exist (octave, 'file'))
    octave = 'octave-cli';
  end
  ## -q quotes the command's words for the shell that GNU Parallel runs each
  ## job in; the job names are ours (job_NNNN.mat) and the folder reaches
  ## only runtool's cd, as an argument.
  args = [{'--will-cite', '--halt', 'now,fail=1', '--jobs', sprintf('%d', options.Processes), '-q', ...
           octave, '--norc', '--no-history', '--quiet', '--no-window-system', 'morviksweepjob.m', ...
           '{}', ':::'}, strcat(names(:)', '.mat')];
  [status, out] = runtool (fn, folder, 'parallel', args);
  if (status != 0)
    error ('%s: GNU Parallel ended with status %d:\n%s', fn, status, out);
  end
  m = load (fullfile (folder, 'sweep.mat'));
  results = collectresults (folder, m.manifest, fn);
end

function failure = taskfailure (err, varargin)
  ## What a parcellfun task that failed outside sweeptask's own code gives
  ## back: parcellfun's message.
  failure = struct ('failure', err.message);
end

function removefile (file)
  if (exist (file, 'file'))
    delete (file);
  end
end

function removefolder (folder)
  confirm_recursive_rmdir (false, 'local');
  rmdir (folder, 's');
end

function v = ifelse (condition, yes, no)
  if (condition)
    v = yes;
  else
    v = no;
  end
end

%!shared sos, c, x
%! sos = [0.0675 0.135 0.0675 1 -1.143 0.4128; 1 2 1 1 -1.5 0.75];
%! base = struct ('coefficient', [16 13], 'multiplicand', [16 12], 'product', [32 26], ...
%!                'sum', [40 26], 'output', [16 12]);
%! c = morvikgrid (base, 'multiplicand', [10 13 16], 'sum', [28 36], 'output', [12 14]);
%! x = 0.3 * sin (2*pi*0.0123*(0:1999)') + 0.3 * sin (2*pi*0.2377*(0:1999)');

## A candidate's figures, computed directly.
%!test
%! s = morviksweep (sos, [], x, c, 'Print', false);
%! k = 5;                                 # multiplicand [13 9], sum [28 14], output [12 8]
%! assert ([c(k).multiplicand.format c(k).sum.format c(k).output.format], [13 9 28 14 12 8]);
%! fx = @(fmt) quantum.quantizer ('fixed', 'round', 'saturate', fmt);
%! qc = fx ([16 13]);  qm = fx ([13 9]);  qp = fx ([32 26]);  qs = fx ([28 14]);  qo = fx ([12 8]);
%! sq = quantize (qc, sos);
%! y = morviksos (sq, x, zeros (3, 2), qc, qc, qc, qm, qp, qs, qo);
%! ideal = filter (sos(2,1:3), sos(2,4:6), filter (sos(1,1:3), sos(1,4:6), x));
%! assert (s.sqnr(k), 10 * log10 (sum (ideal .^ 2) / sum ((y - ideal) .^ 2)));
%! assert (s.roleoverflows(k,:), [0 noverflows(qm) noverflows(qp) noverflows(qs) noverflows(qo)]);
%! assert ([s.multipliers(k) s.statebits(k) s.productbits(k) s.multiplierbits(k)], ...
%!         [7, 2*2*28, 7*32, 7*16*13]);   # 5 + 2: b = [1 2 1] of section 2 are shifts
%! assert (s.cost(k), 2*2*28 + 7*32);
%! ## The front: no candidate costs no more and reaches a higher SQNR.
%! for i = s.front'
%!   assert (! any (s.cost <= s.cost(i) & s.sqnr > s.sqnr(i)));
%! end
%! off = setdiff (1:numel (c), s.front);
%! assert (all (arrayfun (@(i) any (s.cost <= s.cost(i) & s.sqnr >= s.sqnr(i) & (1:numel (c))' != i), off)));
%! assert (issorted (s.cost(s.front)));

## Serial, parcellfun and the job files through GNU Parallel give the same
## result, bit for bit; merging a kept folder again gives it too. (Run where
## GNU Parallel and Octave's parallel package are installed, as make deps
## installs them.)
%!testif ; ! isempty (file_in_path (getenv ('PATH'), 'parallel')) && ! isempty (pkg ('list', 'parallel'))
%! c2 = c;  [c2.gain] = deal ([16 14]);
%! serial = morviksweep (sos, 0.5, x, c2, 'Print', false);
%! local = morviksweep (sos, 0.5, x, c2, 'Print', false, 'Engine', 'parcellfun', 'Processes', 3);
%! folder = tempname ();
%! unwind_protect
%!   jobs = morviksweep (sos, 0.5, x, c2, 'Print', false, 'Engine', 'gnuparallel', ...
%!                       'Processes', 3, 'Jobs', 5, 'Folder', folder);
%!   merged = morviksweep ('merge', folder, 'Print', false);
%! unwind_protect_cleanup
%!   confirm_recursive_rmdir (false, 'local');
%!   rmdir (folder, 's');
%! end_unwind_protect
%! hex = @(s) cellfun (@(name) num2hex (s.(name)(:)), {'sqnr', 'overflows', 'roleoverflows', ...
%!                     'multipliers', 'statebits', 'productbits', 'multiplierbits', 'cost', 'front'}, ...
%!                     'UniformOutput', false);
%! assert (isequal (hex (local), hex (serial)));
%! assert (isequal (hex (jobs), hex (serial)));
%! assert (isequal (hex (merged), hex (serial)));
%! assert (isequal (local, serial) && isequal (jobs, serial) && isequal (merged, serial));
%! ## The processes keep a sweep's problem between its tasks; the next sweep,
%! ## on another signal and without the gain, is its own.
%! again = morviksweep (sos, [], 0.5 * x, c, 'Print', false, 'Engine', 'parcellfun', 'Processes', 3);
%! assert (isequal (hex (again), hex (morviksweep (sos, [], 0.5 * x, c, 'Print', false))));
%! ## A worker's error ends the sweep with the serial run's message: a
%! ## missing role, and a format that a quantizer refuses.
%! for bad = {rmfield(c2(1:2), 'sum'), [c2(1); setfield(c2(2), 'sum', [0 4])]}
%!   try
%!     morviksweep (sos, 0.5, x, bad{1}, 'Print', false);
%!   catch err
%!     expected = err.message;
%!   end
%!   assert (! isempty (regexp (expected, '^morviksweep: (a format set needs|role sum: )', 'once')));
%!   fail ("morviksweep (sos, 0.5, x, bad{1}, 'Print', false, 'Engine', 'parcellfun', 'Processes', 2)", ...
%!         regexptranslate ('escape', expected));
%! end

## Split and merge by hand: a merge names the jobs without a result, a
## folder holds one sweep, and the merged result is the serial one.
%!test
%! folder = tempname ();
%! unwind_protect
%!   files = morviksweep ('split', folder, sos, [], x, c(1:3), 'Jobs', 2);
%!   assert (files, {fullfile(folder, 'job_0001.mat'); fullfile(folder, 'job_0002.mat')});
%!   morviksweep ('run', files{2});
%!   fail ("morviksweep ('merge', folder)", 'no result yet for job 1 of 2');
%!   fail ("morviksweep ('split', folder, sos, [], x, c(1:3))", 'holds a sweep already');
%!   morviksweep ('run', files{1});
%!   s = morviksweep ('merge', folder, 'Print', false);
%!   assert (isequal (s, morviksweep (sos, [], x, c(1:3), 'Print', false)));
%! unwind_protect_cleanup
%!   confirm_recursive_rmdir (false, 'local');
%!   rmdir (folder, 's');
%! end_unwind_protect

%!error <needs the role gain> morviksweep (sos, 0.5, x, c)
%!error <wordlength must be a whole number> morviksweep (sos, [], x, [c(1); setfield(c(2), 'sum', [0 4])], 'Print', false)
%!error <Engine must be> morviksweep (sos, [], x, c, 'Engine', 'cluster', 'Print', false)
%!error <Cost must be> morviksweep (sos, [], x, c, 'Cost', 3)

%!demo
%! % A biquad: multiplicands of 10 to 16 bits against sums of 24 to 36,
%! % the front as a table, the plot into a temporary file.
%! sos = [0.0675 0.135 0.0675 1 -1.143 0.4128];
%! base = struct ('coefficient', [16 14], 'multiplicand', [16 13], ...
%!                'product', [32 28], 'sum', [40 28]);
%! c = morvikgrid (base, 'multiplicand', 10:2:16, 'sum', 24:4:36);
%! x = 0.4 * sin (2*pi*0.0123*(0:4999)') + 0.4 * sin (2*pi*0.2377*(0:4999)');
%! png = [tempname() '.png'];
%! s = morviksweep (sos, [], x, c, 'Plot', png);
%! printf ('picture: %s\n', png);
