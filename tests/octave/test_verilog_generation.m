% Tests of the Verilog generators: for seeded random datapaths the generated
% design, simulated with Icarus Verilog against its generated test bench,
% must give every sample of morvik bit for bit, with the overflow flags the
% model's counts give; the design must pass verilator's strict lint.

%!function q = fixedquantizer (roundMode, overflowMode, w)
%!  % A fixed or ufixed quantizer of word length w whose fraction length
%!  % ranges from w + 6 (beyond the word) to w - 8 (negative for short words).
%!  modes = {'fixed', 'fixed', 'ufixed'};
%!  q = quantum.quantizer (modes{randi(3)}, roundMode, overflowMode, [w, w - randi([-6 8])]);
%!endfunction

%!function c = dyadic (n, fractionBits)
%!  % n random values k * 2^-fractionBits with |value| < 2.
%!  c = randi ([-2^(fractionBits + 1) + 1, 2^(fractionBits + 1) - 1], 1, n) * 2^-fractionBits;
%!endfunction

%!function x = randomsamples (qx, n)
%!  % n samples spread over the whole range of qx's format, ends included.
%!  r = range (qx);
%!  k = randi ([r(1), r(2)] / eps (qx), n, 1);
%!  k(1:2) = [r(2); r(1)] / eps (qx);
%!  x = k * eps (qx);
%!endfunction

%!function d = randomsection (order, roundModes, overflowMode)
%!  % One section of the given order: coefficients on a random grid, a(1)
%!  % = 1, quantizers for the input and the three roles of word lengths 2
%!  % to 40 (roundModes: the round modes of the input, multiplicand,
%!  % product and sum quantizers).
%!  nb = randi ([1, order + 1]);  na = order + 1;
%!  if (rand () < 0.5)
%!    [nb, na] = deal (na, nb);
%!  end
%!  fc = randi ([0 9]);
%!  d.b = dyadic (nb, fc);
%!  d.a = [1, dyadic(na - 1, fc)];
%!  d.qc = quantum.quantizer ('fixed', 'round', 'saturate', [24, fc + 2]);
%!  w = randi ([2 40], 1, 4);
%!  d.qx = fixedquantizer (roundModes{1}, overflowMode, w(1));
%!  d.qm = fixedquantizer (roundModes{2}, overflowMode, w(2));
%!  d.qp = fixedquantizer (roundModes{3}, overflowMode, w(3));
%!  d.qs = fixedquantizer (roundModes{4}, overflowMode, w(4));
%!  d.x = randomsamples (d.qx, 40);
%!endfunction

%!function lintclean (folder, name)
%!  sources = strsplit (strtrim (fileread (fullfile (folder, [name '.f']))), "\n");
%!  [status, out] = system (sprintf ('cd %s && verilator --lint-only -Wall --top-module %s %s 2>&1', ...
%!                                   folder, name, strjoin (sources, ' ')));
%!  assert (status == 0 && isempty (strtrim (out)), 'verilator on %s:\n%s', name, out);
%!endfunction

%!function checkdesign (folder, name, counts)
%!  r = morviksim (folder, name);
%!  assert (r.pass, '%s: %d of %d samples differ:\n%s', name, r.mismatches, r.samples, r.log);
%!  assert (r.samples, rows (counts));
%!  lintclean (folder, name);
%!endfunction

## Single sections: orders 0 to 4, every round mode with both overflow
## modes in all roles, then mixed round modes; overflows must occur in
## every role under both overflow modes.
%!test
%! rand ('state', 12);
%! folder = tempname ();
%! unwind_protect
%!   modes = {'ceil', 'convergent', 'fix', 'floor', 'nearest', 'round'};
%!   overflows = struct ('saturate', zeros (1, 3), 'wrap', zeros (1, 3));
%!   k = 0;
%!   for o = {'saturate', 'wrap'}
%!     for m = 1:numel (modes) + 3
%!       k = k + 1;
%!       if (m <= numel (modes))
%!         roundModes = repmat (modes(m), 1, 4);
%!       else
%!         roundModes = modes(randi (6, 1, 4));
%!       end
%!       d = randomsection (mod (k, 5), roundModes, o{1});
%!       name = sprintf ('section%d', k);
%!       [files, y, counts] = morvikverilog (d.b, d.a, d.x, d.qx, d.qc, d.qc, d.qc, d.qm, d.qp, d.qs, name, folder);
%!       assert (y, morvik (d.b, d.a, d.x, zeros (max (numel (d.b), numel (d.a)), 1), d.qc, d.qc, d.qc, d.qm, d.qp, d.qs));
%!       checkdesign (folder, name, counts);
%!       overflows.(o{1}) += sum (counts, 1);
%!     end
%!   end
%!   assert (all (overflows.saturate > 0) && all (overflows.wrap > 0), ...
%!           'overflows per role: saturate [%s], wrap [%s]', num2str (overflows.saturate), num2str (overflows.wrap));
%! unwind_protect_cleanup
%!   confirm_recursive_rmdir (false, 'local');
%!   rmdir (folder, 's');
%! end_unwind_protect

## Cascades of 1 to 3 sections, with and without a gain, every round mode
## and both overflow modes; overflows must occur in every role, section
## outputs and gain included.
%!test
%! rand ('state', 13);
%! folder = tempname ();
%! unwind_protect
%!   modes = {'ceil', 'convergent', 'fix', 'floor', 'nearest', 'round'};
%!   overflows = struct ('saturate', zeros (1, 5), 'wrap', zeros (1, 5));
%!   k = 0;
%!   for o = {'saturate', 'wrap'}
%!     for m = 1:numel (modes)
%!       k = k + 1;
%!       L = mod (k, 3) + 1;
%!       sections = cellfun (@(~) randomsection (2, modes(randi (6, 1, 4)), o{1}), cell (1, L));
%!       s = sections(1);
%!       sos = cell2mat (arrayfun (@(d) [d.b, zeros(1, 3 - numel (d.b)), d.a, zeros(1, 3 - numel (d.a))], ...
%!                                 sections', 'UniformOutput', false));
%!       qo = fixedquantizer (modes{m}, o{1}, randi ([2 40]));
%!       name = sprintf ('cascade%d', k);
%!       zi = zeros (3, L);
%!       if (mod (k, 2))
%!         qg = fixedquantizer (modes{m}, o{1}, randi ([2 40]));
%!         g = dyadic (1, randi ([0 6]));
%!         [files, y, counts] = morviksosverilog (sos, g, s.x, s.qx, s.qc, s.qc, s.qc, s.qm, s.qp, s.qs, qo, qg, name, folder);
%!         assert (y, morviksos (sos, g, s.x, zi, s.qc, s.qc, s.qc, s.qm, s.qp, s.qs, qo, qg));
%!         overflows.(o{1}) += sum (counts, 1);
%!       else
%!         [files, y, counts] = morviksosverilog (sos, s.x, s.qx, s.qc, s.qc, s.qc, s.qm, s.qp, s.qs, qo, name, folder);
%!         assert (y, morviksos (sos, s.x, zi, s.qc, s.qc, s.qc, s.qm, s.qp, s.qs, qo));
%!         overflows.(o{1})(1:4) += sum (counts, 1);
%!       end
%!       assert (numel (files), L + 6);   # sections, top, list, bench, 3 vector files
%!       checkdesign (folder, name, counts);
%!     end
%!   end
%!   assert (all (overflows.saturate > 0) && all (overflows.wrap > 0), ...
%!           'overflows per role: saturate [%s], wrap [%s]', num2str (overflows.saturate), num2str (overflows.wrap));
%! unwind_protect_cleanup
%!   confirm_recursive_rmdir (false, 'local');
%!   rmdir (folder, 's');
%! end_unwind_protect

## Words at the ends of the widths: 1-bit words of both kinds, and
## products and sums far wider than 64 bits.
%!test
%! rand ('state', 14);
%! folder = tempname ();
%! unwind_protect
%!   Q = @(varargin) quantum.quantizer (varargin{:});
%!   qc = Q ('fixed', 'round', 'saturate', [16 8]);
%!   cases = {{[0.75 -1.5 0.25], [1 -0.5 0.125], Q('fixed', 'floor', 'wrap', [1 0]), ...
%!             Q('fixed', 'nearest', 'wrap', [1 0]), Q('ufixed', 'round', 'saturate', [1 0]), ...
%!             Q('fixed', 'convergent', 'wrap', [3 1])};
%!            {[1 2 3 4 5], [1 -2 3 -4 5], Q('fixed', 'floor', 'wrap', [30 0]), ...
%!             Q('ufixed', 'convergent', 'wrap', [36 -8]), Q('ufixed', 'round', 'wrap', [200 100]), ...
%!             Q('ufixed', 'fix', 'wrap', [50 -4])}};
%!   for k = 1:numel (cases)
%!     [b, a, qx, qm, qp, qs] = cases{k}{:};
%!     name = sprintf ('edge%d', k);
%!     [files, y, counts] = morvikverilog (b, a, randomsamples (qx, 60), qx, qc, qc, qc, qm, qp, qs, name, folder);
%!     assert (any (counts(:)));   # the range logic at these widths is exercised
%!     checkdesign (folder, name, counts);
%!   end
%! unwind_protect_cleanup
%!   confirm_recursive_rmdir (false, 'local');
%!   rmdir (folder, 's');
%! end_unwind_protect

## The bench finds what differs: one output code and one flag changed in
## the expected vectors are two mismatches, reported by sample.
%!test
%! folder = tempname ();
%! unwind_protect
%!   q = quantum.quantizer ('fixed', 'round', 'saturate', [8 6]);
%!   qs = quantum.quantizer ('fixed', 'round', 'saturate', [12 6]);
%!   x = (-8:11)' / 8;
%!   [files, y, counts] = morvikverilog ([0.5 0.25], [1 -0.75], x, q, q, q, q, q, q, qs, 'tamper', folder);
%!   assert ([noperations(q), noperations(qs)], [0 0]);   # the model ran on copies
%!   assert (morviksim (folder, 'tamper').pass);
%!   for f = {{'_y.hex', 5}, {'_flags.hex', 9}}
%!     file = fullfile (folder, ['tamper' f{1}{1}]);
%!     lines = strsplit (strtrim (fileread (file)), "\n");
%!     lines{f{1}{2}}(end) = dec2hex (bitxor (hex2dec (lines{f{1}{2}}(end)), 1));
%!     fid = fopen (file, 'w');  fprintf (fid, '%s\n', lines{:});  fclose (fid);
%!   end
%!   r = morviksim (folder, 'tamper');
%!   assert ([r.pass, r.samples, r.mismatches], [false, 20, 2]);
%!   assert (! isempty (strfind (r.log, 'MISMATCH sample 5:')) && ! isempty (strfind (r.log, 'MISMATCH sample 9:')));
%! unwind_protect_cleanup
%!   confirm_recursive_rmdir (false, 'local');
%!   rmdir (folder, 's');
%! end_unwind_protect

## What the hardware cannot take is refused before anything is written.
%!test
%! q = quantum.quantizer ('fixed', 'round', 'saturate', [16 14]);
%! qf = quantum.quantizer ('float', 'round', [16 5]);
%! q60 = quantum.quantizer ('fixed', 'round', 'saturate', [60 40]);
%! qu = quantum.unitquantizer ('fixed', 'round', 'saturate', [16 14]);
%! folder = tempname ();
%! cases = {{[1 0.5], [1.25 0.5], 0, q, q, q, q, q, q, q}, 'leading denominator coefficient A\(1\) = 1.25';
%!          {[1 0.5], [1 0.5], 0, q, q, q, q, q, qf, q}, 'product quantizer must be fixed or ufixed';
%!          {[1 0.5], [1 0.5], 0, qf, q, q, q, q, q, q}, 'input quantizer must be fixed or ufixed';
%!          {[1 0.5i], [1 0.5], 0, q, q, q, q, q, q, q}, 'B must be a real double vector';
%!          {[1 0.5], [1 0.5], 1e-9, q, q, q, q, q, q, q}, 'not a value of the format';
%!          {[1 0.5], [1 0.5], 0, q, q, q, q, q, q, q60}, 'sum format has 60 bits';
%!          {[1 0.5], [1 0.5], 0, q, q, q, q, qu, q, q}, 'multiplicand quantizer must be a quantum.quantizer$'};
%! for k = 1:rows (cases)
%!   msg = '';
%!   try
%!     morvikverilog (cases{k, 1}{:}, 'bad', folder);
%!   catch err
%!     msg = err.message;
%!   end
%!   assert (! isempty (regexp (msg, cases{k, 2}, 'once')), 'case %d: %s', k, msg);
%! end
%! assert (! exist (folder, 'dir'));
%! e = eps (q);
%! sos = [1 0 0 1 + 2 * e 0 0];
%! fail ('morviksosverilog (sos, 0, q, q, q, q, q, q, q, q, ''c'', folder)', 'SOS\(1,4\) = 1.0001220703125');
%! fail ('morvikverilog (1, 1, 0, q, q, q, q, q, q, q, ''1st'', folder)', 'Verilog identifier');
%! fail ('morvikverilog (1, 1, 0, q, q, q, q, q, q, q, ''wire'', folder)', 'not a keyword');
%! fail ('morviksim (tempname (), ''none'')', 'none.f not found');
%! searchPath = getenv ('PATH');
%! unwind_protect
%!   setenv ('PATH', tempname ());
%!   fail ('morviksim (tempdir (), ''none'')', 'iverilog and vvp were not found');
%! unwind_protect_cleanup
%!   setenv ('PATH', searchPath);
%! end_unwind_protect

## Arguments of the wrong type or shape: the message names the function and
## the argument and says what was passed.
%!test
%! q = quantum.quantizer ('fixed', 'round', 'saturate', [8 6]);
%! qs = quantum.quantizer ('fixed', 'round', 'saturate', [12 6]);
%! folder = tempname ();
%! sim = {[0.5 0.25], [1 -0.75], (-8:11)' / 8, q, q, q, q, q, q, qs};   # up to the name
%! sos = [0.5 0.25 0 1 -0.75 0];
%! unwind_protect
%!   morvikverilog (sim{:}, 'lowpass', folder);
%!   delete (fullfile (folder, 'lowpass.v'));
%!   bad = 'morvik:badArgument';
%!   cases = {
%!     @() morvikverilog (sim{:}, char ([97 200]), folder), 'morvik:rtl', ...
%!     ['morvikverilog: the module name must be a Verilog identifier that is not a keyword: ' ...
%!      'letters, digits and underscores, not starting with a digit; NAME is char([97 200])']
%!     @() morvikverilog (sim{:}, 'lp', 7),               bad, 'morvikverilog: FOLDER must be a character vector, got a 1-by-1 double'
%!     @() morvikverilog (sim{:}, "lp\n", folder),         'morvik:rtl', 'NAME is char([108 112 10])'
%!     @() morvikverilog (sim{1:4}, int8 (5), sim{6:end}, 'lp', folder), bad, 'morvikverilog: QCOEF must be a quantum.quantizer, got a 1-by-1 int8'
%!     @() morvikverilog (sim{1:4}, 5, sim{6:end}, 'lp', folder), bad, 'morvikverilog: QCOEF must be a quantum.quantizer, got a 1-by-1 double'
%!     @() morvikverilog (sim{1:3}, 'fixed', sim{5:end}, 'lp', folder), bad, 'morvikverilog: QX must be a quantum.quantizer, got a 1-by-5 char'
%!     @() morvikverilog (sim{1:9}, [], 'lp', folder),    bad, 'morvikverilog: QSUM must be a quantum.quantizer, got a 0-by-0 double'
%!     @() morvikverilog (sim{1:6}, {q}, sim{8:end}, 'lp', folder), bad, 'morvikverilog: QAUX2 must be a quantum.quantizer, got a 1-by-1 cell'
%!     @() morviksosverilog (sos, 0.5, sim{3:end}, qs, zeros (8, 1), 'c', folder), bad, 'morviksosverilog: QGAIN must be a quantum.quantizer, got an 8-by-1 double'
%!     @() morviksosverilog (sos, sim{3:end}, struct (), 'c', folder), bad, 'morviksosverilog: QOUT must be a quantum.quantizer, got a 1-by-1 struct'
%!     @() morviksosverilog (sos, sim{3:end}, qs, 3, folder), bad, 'morviksosverilog: NAME must be a character vector, got a 1-by-1 double'
%!     @() morviksosverilog (sos, sim{3:end}, qs, 'c', {}), bad, 'morviksosverilog: FOLDER must be a character vector, got a 0-by-0 cell'
%!     @() morviksim (5, 'lp'),                           bad, 'morviksim: FOLDER must be a character vector, got a 1-by-1 double'
%!     @() morviksim (folder, {'lp'}),                    bad, 'morviksim: NAME must be a character vector, got a 1-by-1 cell'
%!     @() morviksim (folder, 'lowpass'),                 'morvik:rtl', 'morviksim: cannot copy lowpass.v: No such file or directory'
%!   };
%!   for k = 1:rows (cases)
%!     try
%!       cases{k, 1} ();
%!       error ('case %d did not fail', k);
%!     catch err
%!       assert (strcmp (err.identifier, cases{k, 2}) && ! isempty (strfind (err.message, cases{k, 3})), ...
%!               'case %d: [%s] %s', k, err.identifier, err.message);
%!     end
%!   end
%! unwind_protect_cleanup
%!   if (isfolder (folder))
%!     confirm_recursive_rmdir (false, 'local');
%!     rmdir (folder, 's');
%!   end
%! end_unwind_protect

## A folder may have any name: ones with a shell's command substitution,
## backticks, quotes, semicolons and blanks simulate as any other, and
## nothing in their names runs. Each would touch the file PWNED, whose path
## comes from an environment variable so that it lands in one place
## wherever a shell would run; the relative touch would land in the
## current folder, set to the same place.
%!test
%! q = quantum.quantizer ('fixed', 'round', 'saturate', [8 6]);
%! qs = quantum.quantizer ('fixed', 'round', 'saturate', [12 6]);
%! base = tempname ();
%! mkdir (base);
%! mark = fullfile (base, 'PWNED');
%! here = pwd ();
%! unwind_protect
%!   setenv ('MORVIK_PWNED', mark);
%!   cd (base);
%!   forms = {'d1$(touch "$MORVIK_PWNED")', 'd2`touch "$MORVIK_PWNED"`', 'd3";touch "$MORVIK_PWNED";"', ...
%!            'd4''$(touch "$MORVIK_PWNED")''', 'd5 $(touch PWNED); touch PWNED'};
%!   for k = 1:numel (forms)
%!     folder = fullfile (base, forms{k});
%!     morvikverilog ([0.5 0.25], [1 -0.75], (-8:11)' / 8, q, q, q, q, q, q, qs, 'lowpass', folder);
%!     r = morviksim (folder, 'lowpass');
%!     assert (isequal ([r.pass, r.samples, r.mismatches], [true, 20, 0]), 'folder %s: %s', forms{k}, r.log);
%!     assert (! exist (mark, 'file'), 'the name %s ran a command', forms{k});
%!   end
%! unwind_protect_cleanup
%!   cd (here);
%!   unsetenv ('MORVIK_PWNED');
%!   confirm_recursive_rmdir (false, 'local');
%!   rmdir (base, 's');
%! end_unwind_protect

## A line of the source list that is not a plain file name in the folder
## is refused, naming morviksim, the list and the line; nothing runs.
%!test
%! q = quantum.quantizer ('fixed', 'round', 'saturate', [8 6]);
%! base = tempname ();
%! folder = fullfile (base, 'rtl');
%! mark = fullfile (base, 'PWNED');
%! here = pwd ();
%! unwind_protect
%!   setenv ('MORVIK_PWNED', mark);
%!   morvikverilog (0.5, 1, (-8:7)' / 8, q, q, q, q, q, q, q, 'lowpass', folder);
%!   cd (base);
%!   list = fullfile (folder, 'lowpass.f');
%!   lines = {'$(touch "$MORVIK_PWNED").v', '`touch PWNED`.v', 'a.v;touch PWNED;b.v', '../rtl/lowpass.v', ...
%!            'rtl/lowpass.v', '-olowpass.v', '.v', 'lowpass', 'low pass.v', char([108 200 46 118])};
%!   for k = 1:numel (lines)
%!     fid = fopen (list, 'w');  fprintf (fid, 'lowpass.v\n%s\n', lines{k});  fclose (fid);
%!     try
%!       morviksim (folder, 'lowpass');
%!       error ('line %s was taken', lines{k});
%!     catch err
%!       if (all (lines{k} < 127))
%!         shown = ['''' lines{k} ''''];
%!       else
%!         shown = 'char([108 200 46 118])';
%!       end
%!       expected = sprintf ('morviksim: %s, line 2: %s is not a plain name of a source file in the folder', list, shown);
%!       assert (strcmp (err.identifier, 'morvik:rtl') && strncmp (err.message, expected, numel (expected)), ...
%!               'line %d: %s', k, err.message);
%!     end
%!     assert (! exist (mark, 'file') && ! exist (fullfile (folder, 'PWNED'), 'file'), 'line %d ran a command', k);
%!   end
%!   fid = fopen (list, 'w');  fprintf (fid, '\r\n lowpass.v \r\n\n');  fclose (fid);   # blanks around a name are no part of it
%!   assert (morviksim (folder, 'lowpass').pass);
%!   fid = fopen (list, 'w');  fclose (fid);
%!   fail ('morviksim (folder, ''lowpass'')', 'lowpass.f lists no source files');
%!   ## What iverilog prints on its standard error reaches the message.
%!   fid = fopen (list, 'w');  fprintf (fid, 'lowpass.v\nbroken.v\n');  fclose (fid);
%!   fid = fopen (fullfile (folder, 'broken.v'), 'w');  fprintf (fid, 'module broken (;\n');  fclose (fid);
%!   fail ('morviksim (folder, ''lowpass'')', 'iverilog failed:\nbroken\.v:1: syntax error');
%! unwind_protect_cleanup
%!   cd (here);
%!   unsetenv ('MORVIK_PWNED');
%!   confirm_recursive_rmdir (false, 'local');
%!   rmdir (base, 's');
%! end_unwind_protect
