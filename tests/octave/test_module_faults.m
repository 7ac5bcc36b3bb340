## morvik under faults: memory running out, Ctrl-C, Octave's own errors
## raised inside a call, and repeated calls that must not leak. Each fault
## runs in a child octave-cli, so that the fault cannot harm the tests'
## own process.

%!function output = runChild (code, addressSpaceKb)
%!  % Runs code (a cell array of lines) in a fresh octave-cli that has
%!  % morvik on its path, under ulimit -v addressSpaceKb when given; returns
%!  % what it printed. Fails unless the child exits with status 0.
%!  script = [tempname() '.m'];
%!  lines = [{sprintf('addpath (''%s'');', fileparts (which ('morvik')))}, code(:)'];
%!  fid = fopen (script, 'w');
%!  fprintf (fid, '%s\n', lines{:});
%!  fclose (fid);
%!  limit = '';
%!  if (nargin > 1)
%!    limit = sprintf ('ulimit -v %d; ', round (addressSpaceKb));
%!  end
%!  [status, output] = system (sprintf (['bash -c ''%soctave-cli --norc --no-history ' ...
%!                                       '--quiet --no-window-system %s 2>&1'''], limit, script));
%!  unlink (script);
%!  assert (status, 0, sprintf ('child exited with %d: %s', status, output));
%!endfunction

%!function kb = addressSpaceOfChild ()
%!  % The address space of an octave-cli that has loaded morvik and its
%!  % quantizers (a refused call loads them and takes no memory), in kB.
%!  output = runChild ({'q = quantum.quantizer (''fixed'', [200 150]);', ...
%!                      'try, morvik (); end', ...
%!                      'printf (''%s\n'', regexp (fileread (''/proc/self/status''), ''VmSize:\s*(\d+)'', ''tokens'', ''once''){1});'});
%!  kb = str2double (strtrim (output));
%!endfunction

%!function kb = residentKb ()
%!  kb = str2double (regexp (fileread ('/proc/self/status'), 'VmRSS:\s*(\d+)', 'tokens', 'once'){1});
%!endfunction

## Memory running out inside the number library's GMP and MPFR, or in the
## working arrays, ends the call with Octave's out-of-memory error, and
## Octave goes on: for an array too large for the memory left, and for
## formats of 65536-bit words whose values grow to their full width, on one
## thread and with four columns on four threads. So does a quantizer's
## result that Octave cannot allocate (3.2 GB of hex digits). The child has
## some 400 MB beyond what it needs to start.
%!test
%! code = {
%!   'setenv (''MORVIK_THREADS'', ''4'');'
%!   'q = quantum.quantizer (''fixed'', ''round'', [200 150]);'
%!   'wide = quantum.quantizer (''fixed'', ''round'', [65536 65000]);'
%!   'calls = {@() morvik (1, 1, zeros (1, 1e7), zeros (1, 1e7), q, q, q, q, q, q), ...'
%!   '         @() morvik (1, 1, zeros (1e7, 1), 0, q, q, q, q, q, q), ...'
%!   '         @() morvik ([1 1/3], [1 -1/3], rand (1e5, 1), [0; 0], wide, wide, wide, wide, wide, wide), ...'
%!   '         @() morvik ([1 1/3], [1 -1/3], rand (25000, 4), zeros (2, 4), wide, wide, wide, wide, wide, wide), ...'
%!   '         @() num2hex (wide, zeros (2e5, 1))};'
%!   'for k = 1:numel (calls)'
%!   '  try'
%!   '    calls{k} ();'
%!   '    printf (''call %d: no error\n'', k);'
%!   '  catch err'
%!   '    printf (''call %d: %s: %s\n'', k, err.identifier, err.message);'
%!   '  end'
%!   'end'
%!   'printf (''next call: %s\n'', mat2str (morvik (1, 1, [1; 2], 0, q, q, q, q, q, q)''));'
%! };
%! output = runChild (code, addressSpaceOfChild () + 400000);
%! for k = 1:5
%!   assert (! isempty (strfind (output, sprintf (['call %d: Octave:bad-alloc: out of memory or ' ...
%!                                                 'dimension too large for Octave''s index type'], k))), output);
%! end
%! assert (! isempty (strfind (output, 'next call: [1 2]')), output);

%!function [output, delay, assigned, operations, perSample] = interruptedCall (format, x, general, wait, threads)
%!  % Runs morvik on a 4th-order filter with format's quantizers and the
%!  % input x (Octave code) in a child octave-cli that reads its commands
%!  % from a pipe, as an interactive session would, sends it SIGINT wait
%!  % seconds after the call starts, and returns what the child printed and
%!  % how long the interrupt took to end the call. general is the value of
%!  % MORVIK_GENERAL_PATH ('1' forces the general kernels), threads that of
%!  % MORVIK_THREADS ('' for every core).
%!  build = fileparts (which ('morvik'));
%!  log = [tempname() '.log'];
%!  script = [tempname() '.sh'];
%!  first = ['addpath (''' build '''); setenv (''MORVIK_GENERAL_PATH'', ''' general '''); ' ...
%!           'setenv (''MORVIK_THREADS'', ''' threads '''); ' ...
%!           'q = quantum.quantizer (''fixed'', ''round'', ' format '); ' ...
%!           'b = [1 1/2 1/3 1/4 1/5]; a = [1 -1/4 1/8 -1/16 1/32]; x = ' x '; reset (q); ' ...
%!           'printf (''started\n''); fflush (stdout); y = morvik (b, a, x, zeros (5, columns (x)), q, q, q, q, q, q);'];
%!  second = ['printf (''resumed %.6f assigned %d operations %d\n'', time (), exist (''y''), noperations (q)); ' ...
%!            'p = quantum.quantizer (''fixed'', ''round'', ' format '); morvik (b, a, x(1:1000)(:), zeros (5, 1), p, p, p, p, p, p); ' ...
%!            'printf (''per sample %d\n'', noperations (p) / 1000); ' ...
%!            'printf (''next call: %s\n'', mat2str (morvik (1, 1, [1; 2], 0, q, q, q, q, q, q)'')); exit (0);'];
%!  fid = fopen (script, 'w');
%!  fprintf (fid, '{ echo "%s"; echo "%s"; } | octave-cli --norc --no-history --quiet --no-window-system --interactive > %s 2>&1 &\n', ...
%!           strrep (first, '"', '\"'), strrep (second, '"', '\"'), log);
%!  fprintf (fid, 'child=$!\n');
%!  fprintf (fid, 'for i in $(seq 600); do grep -q started %s && break; sleep 0.05; done\n', log);
%!  fprintf (fid, 'sleep %g; date +%%s.%%N > %s.kill; kill -INT $child; wait $child\n', wait, log);
%!  fclose (fid);
%!  [status, ~] = system (['bash ' script]);
%!  output = fileread (log);
%!  killed = str2double (fileread ([log '.kill']));
%!  unlink (script); unlink (log); unlink ([log '.kill']);
%!  assert (status, 0, output);
%!  resumed = regexp (output, 'resumed ([\d.]+) assigned (\d+) operations (\d+)', 'tokens', 'once');
%!  assert (! isempty (resumed), output);
%!  delay = str2double (resumed{1}) - killed;
%!  assigned = str2double (resumed{2});
%!  operations = str2double (resumed{3});
%!  perSample = str2double (regexp (output, 'per sample ([\d.]+)', 'tokens', 'once'){1});
%!  assert (isempty (strfind (output, 'error')), output);   % an interrupt, not an error of morvik's
%!endfunction

## Ctrl-C ends a long call within a fraction of a second, as it ends any
## interrupted builtin: no output is assigned, the quantizer's counts keep
## what the call did before, and the next command's call works. Both
## datapaths: 200-bit words take the general kernels, 16-bit words the
## fixed-point datapath; one column, and eight columns on four threads. The
## inputs are long enough that neither call ends within the half second.
%!test
%! next16 = '[0.999969482421875 0.999969482421875]';
%! for setup = {{'[200 150]', 4e6, 1, '[1 2]'}, {'[16 15]', 2e7, 1, next16}, ...
%!              {'[200 150]', 4e6, 8, '[1 2]'}, {'[16 15]', 4e7, 8, next16}}
%!   [format, n, c, next] = setup{1}{:};
%!   x = sprintf ('quantize (q, rand (%d, %d) - 0.5)', n / c, c);
%!   [output, delay, assigned, operations, perSample] = interruptedCall (format, x, '', 0.5, '4');
%!   assert (delay < 1, 'the interrupt took effect after %.3f s', delay);
%!   assert (assigned, 0, 'y was assigned');
%!   assert (operations > 0 && operations < perSample * n, output);   % the call ran, and did not finish
%!   assert (! isempty (strfind (output, ['next call: ' next])), output);
%! end

## Ctrl-C in the first instant of a call on 1.5e8 samples, while the call
## still reads its input before the first block, on both paths, and with
## eight columns whose input four threads read.
%!test
%! for setup = {{'', 'zeros (1.5e8, 1)'}, {'1', 'zeros (1.5e8, 1)'}, {'', 'zeros (1.875e7, 8)'}}
%!   [general, x] = setup{1}{:};
%!   [output, delay, assigned] = interruptedCall ('[16 15]', x, general, 0.05, '4');
%!   assert (delay < 0.5, 'the interrupt took effect after %.3f s (general path forced: "%s", x = %s)', ...
%!           delay, general, x);
%!   assert (assigned, 0, 'y was assigned');
%!   assert (! isempty (strfind (output, 'next call: [0.999969482421875 0.999969482421875]')), output);
%! end

## An Octave error raised inside the call reaches the user unchanged. Here
## Octave itself runs out of memory while it hands a complex argument over
## (it copies its data into separate real and imaginary arrays): its message
## names morvik once, as for any function.
%!test
%! code = {
%!   'q = quantum.quantizer (''fixed'', [200 150]);'
%!   'x = complex (zeros (2e7, 1), 0);'
%!   'try, morvik (1, 1, x, 0, q, q, q, q, q, q); catch err, printf (''[%s]\n'', err.message); end'
%! };
%! output = runChild (code, addressSpaceOfChild () + 575000);
%! assert (! isempty (regexp (output, '\[morvik: failed to allocate \d+ bytes of memory\]', 'once')), output);

## Calls with complex arguments leak nothing: the process grows no faster
## over many complex calls than over as many real ones. (The imaginary
## parts are zero, so the outputs also take the way that keeps them complex.)
%!test
%! q = quantum.quantizer ('fixed', 'round', [16 12]);
%! b = complex ([0.5 0.25], 0);
%! x = complex (rand (8, 1), 0);
%! zi = complex (zeros (2, 1));
%! calls = 20000;
%! growth = zeros (1, 2);
%! for pass = 1:2
%!   for k = 1:2
%!     if (k == 1)
%!       call = @() morvik (b, 1, x, zi, q, q, q, q, q, q);
%!     else
%!       call = @() morvik (real (b), 1, real (x), real (zi), q, q, q, q, q, q);
%!     end
%!     call ();
%!     before = residentKb ();
%!     for n = 1:calls
%!       call ();
%!     end
%!     growth(k) = (residentKb () - before) * 1024 / calls;
%!   end
%! end
%! assert (growth(1) - growth(2) < 40, 'complex calls grow by %.0f bytes each, real ones by %.0f', growth);
