% Tests of the RTL generators: for seeded random datapaths the generated
% design, in Verilog simulated with Icarus Verilog and in VHDL with GHDL,
% each against its generated test bench, must give every sample of morvik
% bit for bit, with the overflow flags the model's counts give, at the
% latency it states (combinational, registered, pipelined, with constant
% or input coefficients); filter objects with their own formats per
% section, scale values and sums of 60 to 90 bits must give their exact
% codes sample for sample; the Verilog must pass verilator's strict lint,
% and a sample of the designs is synthesised with yosys. The refusals and
% the bench's hunting are tested at the end.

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

%!function q = widequantizer (roundMode, overflowMode, w, modes)
%!  % A quantizer of word length w with 2 to 12 integer bits, its mode one
%!  % of modes (default: fixed twice as often as ufixed).
%!  if (nargin < 4)
%!    modes = {'fixed', 'fixed', 'ufixed'};
%!  end
%!  q = quantum.quantizer (modes{randi(numel (modes))}, roundMode, overflowMode, [w, w - randi([2 12])]);
%!endfunction

%!function d = widesection (order, roundModes, overflowMode)
%!  % One section of the given order with feedback: coefficients of 21
%!  % fraction bits below 1 in magnitude, an input of 8 to 40 bits,
%!  % multiplicands of 20 to 70 bits, products and sums of 60 to 90
%!  % (roundModes as for randomsection).
%!  d.b = dyadic (randi ([1, order + 1]), 20) / 2;
%!  d.a = [1, dyadic(order, 20) / 2];
%!  d.qc = quantum.quantizer ('fixed', 'round', 'saturate', [24 22]);
%!  d.qx = fixedquantizer (roundModes{1}, overflowMode, randi ([8 40]));
%!  d.qm = widequantizer (roundModes{2}, overflowMode, randi ([20 70]));
%!  d.qp = widequantizer (roundModes{3}, overflowMode, randi ([60 90]));
%!  d.qs = widequantizer (roundModes{4}, overflowMode, randi ([60 90]));
%!  d.x = randomsamples (d.qx, 40);
%!endfunction

%!function beyond = exactcodes (folder, name, obj, x, y, qy)
%!  % The expected outputs of the bench are the object's codes from zero
%!  % states, and y its doubles; beyond says whether some code is more than
%!  % a double holds (num2hex of the double, in y's format qy, differs or
%!  % fails).
%!  reset (obj);
%!  codes = cellstr (filter (obj, x, 'OutputCodes', 'hex'));
%!  reset (obj);
%!  assert (num2hex (y), num2hex (filter (obj, x)));
%!  written = strsplit (strtrim (fileread (fullfile (folder, [name '_y.hex']))), "\n")';
%!  assert (written, codes);
%!  try
%!    beyond = any (! strcmp (cellstr (num2hex (qy, y)), codes));
%!  catch
%!    beyond = true;   # a double rounded out of the format's range
%!  end
%!endfunction

%!function expecterrors (cases)
%!  % Each row of cases: a call, the identifier and a part of the message
%!  % of the error it must raise.
%!  for k = 1:rows (cases)
%!    try
%!      cases{k, 1} ();
%!      error ('case %d did not fail', k);
%!    catch err
%!      assert (strcmp (err.identifier, cases{k, 2}) && ! isempty (strfind (err.message, cases{k, 3})), ...
%!              'case %d: [%s] %s', k, err.identifier, err.message);
%!    end
%!  end
%!endfunction

%!function lintclean (folder, name)
%!  sources = strsplit (strtrim (fileread (fullfile (folder, [name '.f']))), "\n");
%!  [status, out] = system (sprintf ('cd %s && verilator --lint-only -Wall --top-module %s %s 2>&1', ...
%!                                   folder, name, strjoin (sources, ' ')));
%!  assert (status == 0 && isempty (strtrim (out)), 'verilator on %s:\n%s', name, out);
%!endfunction

%!function checkdesign (folder, name, counts, latency, generate)
%!  % The design simulates bit for bit in Verilog and passes the lint; the
%!  % same call with 'Language', 'vhdl' gives the same vectors and simulates
%!  % bit for bit with GHDL. Both benches check every sample at the latency
%!  % the design states.
%!  for language = {'verilog', 'vhdl'}
%!    ext = {'.v', '.vhd'}{strcmp (language{1}, 'vhdl') + 1};
%!    if (strcmp (language{1}, 'vhdl'))
%!      vectors = cellfun (@(f) fileread (fullfile (folder, [name f])), {'_x.hex', '_y.hex', '_flags.hex'}, ...
%!                         'UniformOutput', false);
%!      [~, ~, again] = generate ('Language', 'vhdl');
%!      assert (isequal (again, counts));
%!      assert (isequal (vectors, cellfun (@(f) fileread (fullfile (folder, [name f])), ...
%!                                         {'_x.hex', '_y.hex', '_flags.hex'}, 'UniformOutput', false)));
%!    end
%!    header = sprintf (' Latency %d: y and the flags ', latency);
%!    assert (! isempty (strfind (fileread (fullfile (folder, [name ext])), header)), '%s: not latency %d', name, latency);
%!    r = morviksim (folder, name, 'Language', language{1});
%!    assert (r.pass, '%s (%s): %d of %d samples differ:\n%s', name, language{1}, r.mismatches, r.samples, r.log);
%!    assert (r.samples, rows (counts));
%!    checkhygiene (folder, name, language{1});
%!  end
%!  lintclean (folder, name);
%!  ## A sample of the designs is synthesised: no latch, no multiple driver.
%!  if (mod (sum (double (name)), 4) == 0)
%!    [levels, cells] = synthesiseRtl (folder, name);
%!    printf ('  synthesised %-12s %6d cells, longest path %4d levels\n', name, cells, levels);
%!  end
%!endfunction

%!function checkhygiene (folder, name, language)
%!  % No line of a design or bench file is longer than 100 characters; a Verilog
%!  % file sets the time scale and the net type and restores the net type,
%!  % and has no binary constants; each state is rounded to the
%!  % multiplicand format once.
%!  list = {[name '.f'], [name '.vhd.f']}{strcmp (language, 'vhdl') + 1};
%!  sources = strsplit (strtrim (fileread (fullfile (folder, list))), "\n");
%!  bench = [name '_tb' {'.v', '.vhd'}{strcmp(language, 'vhdl') + 1}];
%!  assert (max (cellfun (@numel, strsplit (fileread (fullfile (folder, bench)), "\n"))) <= 100);
%!  for k = 1:numel (sources)
%!    text = fileread (fullfile (folder, sources{k}));
%!    lines = strsplit (text, "\n");
%!    assert (max (cellfun (@numel, lines)) <= 100, '%s: a line of %d characters', sources{k}, ...
%!            max (cellfun (@numel, lines)));
%!    if (strcmp (language, 'verilog'))
%!      assert (! isempty (strfind (text, "`timescale 1ns / 1ps\n`default_nettype none\n")));
%!      assert (! isempty (regexp (text, "endmodule\n`default_nettype wire\n$", 'once')));
%!      assert (isempty (regexp (text, "'s?b[01]{3,}", 'once')), '%s: a constant in binary', sources{k});
%!    end
%!    assert (isempty (regexp (text, ' (fb\d+|ff[1-9]\d*)_m ', 'once')), '%s: a state rounded twice', sources{k});
%!  end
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
%!       registered = mod (k, 2) == 0;
%!       ports = mod (k, 3) == 0;
%!       gen = @(varargin) morvikverilog (d.b, d.a, d.x, d.qx, d.qc, d.qc, d.qc, d.qm, d.qp, d.qs, name, folder, ...
%!                                        'RegisterOutput', registered, 'CoefficientPorts', ports, varargin{:});
%!       [files, y, counts] = gen ();
%!       assert (y, morvik (d.b, d.a, d.x, zeros (max (numel (d.b), numel (d.a)), 1), d.qc, d.qc, d.qc, d.qm, d.qp, d.qs));
%!       checkdesign (folder, name, counts, registered, gen);
%!       assert (! isempty (strfind (fileread (files{1}), 'input wire signed [23:0] b0')), ports);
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
%!       s.qc = quantum.quantizer ('fixed', 'round', 'saturate', [24 11]);   # every section's grid
%!       sos = cell2mat (arrayfun (@(d) [d.b, zeros(1, 3 - numel (d.b)), d.a, zeros(1, 3 - numel (d.a))], ...
%!                                 sections', 'UniformOutput', false));
%!       qo = fixedquantizer (modes{m}, o{1}, randi ([2 40]));
%!       name = sprintf ('cascade%d', k);
%!       zi = zeros (3, L);
%!       ## Registered output and pipelining in every combination.
%!       registered = mod (k, 4) >= 2;
%!       pipelined = mod (k, 2) == 0;
%!       ports = mod (k, 3) == 0;
%!       opts = {'RegisterOutput', registered, 'PipelineSections', pipelined, 'CoefficientPorts', ports};
%!       if (mod (k, 2))
%!         qg = fixedquantizer (modes{m}, o{1}, randi ([2 40]));
%!         g = dyadic (1, randi ([0 6]));
%!         gen = @(varargin) morviksosverilog (sos, g, s.x, s.qx, s.qc, s.qc, s.qc, s.qm, s.qp, s.qs, qo, qg, ...
%!                                             name, folder, opts{:}, varargin{:});
%!         [files, y, counts] = gen ();
%!         assert (y, morviksos (sos, g, s.x, zi, s.qc, s.qc, s.qc, s.qm, s.qp, s.qs, qo, qg));
%!         overflows.(o{1}) += sum (counts, 1);
%!       else
%!         gen = @(varargin) morviksosverilog (sos, s.x, s.qx, s.qc, s.qc, s.qc, s.qm, s.qp, s.qs, qo, name, folder, ...
%!                                             opts{:}, varargin{:});
%!         [files, y, counts] = gen ();
%!         assert (y, morviksos (sos, s.x, zi, s.qc, s.qc, s.qc, s.qm, s.qp, s.qs, qo));
%!         overflows.(o{1})(1:4) += sum (counts, 1);
%!       end
%!       assert (numel (files), L + 7);   # sections, top, list, bench, 3 vector files, schedule
%!       checkdesign (folder, name, counts, registered + pipelined * (L - 1), gen);
%!       assert (! isempty (strfind (fileread (files{end - 6}), sprintf ('input wire signed [23:0] s%d_a2', L))), ports);
%!     end
%!   end
%!   assert (all (overflows.saturate > 0) && all (overflows.wrap > 0), ...
%!           'overflows per role: saturate [%s], wrap [%s]', num2str (overflows.saturate), num2str (overflows.wrap));
%! unwind_protect_cleanup
%!   confirm_recursive_rmdir (false, 'local');
%!   rmdir (folder, 's');
%! end_unwind_protect

## Filter objects, written as they are: sections of orders 1 to 4 and
## cascades with each section's own formats (sums and products of 60 to 90
## bits), scale values before sections and after the last, and output
## quantizers at some boundaries (one from section objects of orders 3 and
## 1); every round mode, both overflow modes, registered, pipelined and
## with coefficient inputs (of 72 bits). The vectors are the objects' exact
## codes, some beyond what a double holds, and both languages simulate them
## bit for bit; the objects' states and quantizers' counts are left as they
## were.
%!test
%! rand ('state', 17);
%! folder = tempname ();
%! unwind_protect
%!   modes = {'ceil', 'convergent', 'fix', 'floor', 'nearest', 'round'};
%!   beyond = 0;
%!   flagged = 0;
%!   for k = 1:4
%!     o = {'saturate', 'wrap'}{mod(k, 2) + 1};
%!     m = modes(randi (6, 1, 4));
%!     d = widesection (k, m, o);
%!     if (k == 3)
%!       ## Coefficient inputs of 72 bits: the bench drives codes beyond 2^64.
%!       d.qc = quantum.quantizer ('fixed', 'round', 'saturate', [72 70]);
%!     end
%!     s = morviksection (d.b, d.a, d.qc, d.qc, d.qc, d.qm, d.qp, d.qs);
%!     filter (s, d.x(1:3));
%!     [z, n] = deal (states (s, 'hex'), noperations (d.qs));
%!     name = sprintf ('object%d', k);
%!     registered = mod (k, 2) == 0;
%!     opts = {'RegisterOutput', registered, 'CoefficientPorts', k == 3};
%!     gen = @(varargin) morvikverilog (s, d.x, d.qx, name, folder, opts{:}, varargin{:});
%!     [files, y, counts] = gen ();
%!     assert (isequal (states (s, 'hex'), z) && noperations (d.qs) == n);
%!     beyond += exactcodes (folder, name, s, d.x, y, d.qs);
%!     flagged += any (counts(:));
%!     checkdesign (folder, name, counts, registered, gen);
%!   end
%!   for k = 1:4
%!     o = {'saturate', 'wrap'}{mod(k, 2) + 1};
%!     L = 2 + (k > 2);
%!     d = cellfun (@(~) widesection (2, modes(randi (6, 1, 4)), o), cell (1, L));
%!     ## Signed outputs and scale products: a negative scale value feeds a
%!     ## ufixed one nothing but zeros.
%!     wide = @(w) arrayfun (@(~) widequantizer (modes{randi(6)}, o, randi (w), {'fixed'}), 1:L, ...
%!                           'UniformOutput', false);
%!     [qm, qp, qs] = deal ({d.qm}, {d.qp}, {d.qs});
%!     qo = wide ([56 80]);
%!     qo(rand (1, L) < 0.4) = {[]};
%!     g = dyadic (L + 1, 6);
%!     g(rand (1, L + 1) < 0.4) = NaN;
%!     qg = wide ([20 80]);  qg{end + 1} = widequantizer ('round', o, randi ([56 80]), {'fixed'});
%!     if (k == 4)
%!       ## From section objects of orders 3 and 1.
%!       e = [widesection(3, modes(randi (6, 1, 4)), o), widesection(1, modes(randi (6, 1, 4)), o)];
%!       sections = arrayfun (@(j) morviksection (e(j).b, e(j).a, e(j).qc, e(j).qc, e(j).qc, e(j).qm, e(j).qp, ...
%!                                                e(j).qs), 1:2, 'UniformOutput', false);
%!       qs = {e.qs};
%!       c = morvikcascade (sections, qo(1:2), 'ScaleValues', g(1:3), 'ScaleQuantizers', qg([1:2, end]));
%!       x = e(1).x;  qx = e(1).qx;  L = 2;
%!     else
%!       sos = cell2mat (arrayfun (@(e) [e.b, zeros(1, 3 - numel (e.b)), e.a, zeros(1, 3 - numel (e.a))], ...
%!                                 d', 'UniformOutput', false));
%!       qc = {d.qc};
%!       qc{1} = quantum.quantizer ('fixed', 'floor', 'wrap', [72 70]);
%!       c = morvikcascade (sos, qc, qc, qc, qm, qp, qs, qo, 'ScaleValues', g, 'ScaleQuantizers', qg);
%!       x = d(1).x;  qx = d(1).qx;
%!     end
%!     filter (c, x(1:3));
%!     z = states (c, 'hex');
%!     name = sprintf ('objcascade%d', k);
%!     registered = mod (k, 4) >= 2;
%!     pipelined = mod (k, 2) == 1;
%!     opts = {'RegisterOutput', registered, 'PipelineSections', pipelined, 'CoefficientPorts', k == 2};
%!     gen = @(varargin) morviksosverilog (c, x, qx, name, folder, opts{:}, varargin{:});
%!     [files, y, counts] = gen ();
%!     assert (isequal (states (c, 'hex'), z));
%!     assert (columns (counts), 3 + any (! cellfun (@isempty, qo(1:L))) + any (! isnan (g(1:L + 1))));
%!     qy = qo{L};
%!     if (! isnan (g(L + 1)))
%!       qy = qg{end};
%!     elseif (isempty (qy))
%!       qy = qs{L};
%!     end
%!     beyond += exactcodes (folder, name, c, x, y, qy);
%!     flagged += any (counts(:));
%!     checkdesign (folder, name, counts, registered + pipelined * (L - 1), gen);
%!   end
%!   assert (beyond >= 4 && flagged >= 4, 'codes beyond a double in %d designs, flags in %d', beyond, flagged);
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
%!     x = randomsamples (qx, 60);
%!     gen = @(varargin) morvikverilog (b, a, x, qx, qc, qc, qc, qm, qp, qs, name, folder, varargin{:});
%!     [files, y, counts] = gen ();
%!     assert (any (counts(:)));   # the range logic at these widths is exercised
%!     checkdesign (folder, name, counts, 0, gen);
%!   end
%!   ## Far-off coefficients make narrow logic: the smallest double needs one
%!   ## sticky bit, not a thousand-bit shift, and a huge one a short left
%!   ## shift; every round mode and both overflow modes.
%!   modes = {'ceil', 'convergent', 'fix', 'floor', 'nearest', 'round'};
%!   for k = 1:numel (modes)
%!     o = {'saturate', 'wrap'}{mod(k, 2) + 1};
%!     qx = Q ('fixed', modes{k}, o, [12 10]);
%!     qs = Q ('fixed', modes{k}, o, [16 12]);
%!     qp = Q ('fixed', modes{k}, o, [14 12]);
%!     name = sprintf ('faroff%d', k);
%!     b = [2^-1074, -2^-1074, 0.5];  a = [1, -2^-1074, 2^1000 * (-1)^k];
%!     x = [randomsamples(qx, 30); zeros(4, 1)];
%!     gen = @(varargin) morvikverilog (b, a, x, qx, qc, qc, qc, qx, qp, qs, name, folder, ...
%!                                      'CoefficientsAsGiven', true, varargin{:});
%!     [files, y, counts] = gen ();
%!     assert (max (str2double ([regexp(fileread (files{1}), '\[(\d+):0\]', 'tokens'){:}])) < 64);
%!     checkdesign (folder, name, counts, 0, gen);
%!   end
%! unwind_protect_cleanup
%!   confirm_recursive_rmdir (false, 'local');
%!   rmdir (folder, 's');
%! end_unwind_protect

## The bench hunts, in either language: it resets the design in
## mid-stream and presents every sample again, so one output code and one
## flag changed in the expected vectors are a mismatch each time they are
## checked, each reported by sample with the values in decimal, and
## counted. morviksim takes the language whose source list is there, and
## dumps the signals when asked.
%!test
%! folder = tempname ();
%! unwind_protect
%!   q = quantum.quantizer ('fixed', 'round', 'saturate', [8 6]);
%!   qs = quantum.quantizer ('fixed', 'round', 'saturate', [12 6]);
%!   x = (-8:11)' / 8;
%!   for language = {'verilog', 'vhdl'}
%!     name = ['tamper_' language{1}];
%!     [files, y, counts] = morvikverilog ([0.5 0.25], [1 -0.75], x, q, q, q, q, q, q, qs, name, folder, ...
%!                                         'Language', language{1});
%!     assert ([noperations(q), noperations(qs)], [0 0]);   # the model ran on copies
%!     r = morviksim (folder, name, 'Wave', true);
%!     assert (r.pass && strcmp (r.wave, fullfile (folder, [name '.vcd'])));
%!     assert (strncmp (fileread (r.wave), '$date', 5) || ! isempty (strfind (fileread (r.wave), '$var')));
%!     resetAt = str2double (regexp (r.log, 'RESET after sample (\d+)', 'tokens', 'once'){1});
%!     assert (resetAt >= 6 && resetAt <= 14);
%!     assert (! isempty (strfind (r.log, sprintf ('mismatches 0 checked %d', 20 + resetAt))));
%!     for f = {{'_y.hex', 5}, {'_flags.hex', 9}}
%!       file = fullfile (folder, [name f{1}{1}]);
%!       lines = strsplit (strtrim (fileread (file)), "\n");
%!       lines{f{1}{2}}(end) = dec2hex (bitxor (hex2dec (lines{f{1}{2}}(end)), 1));
%!       fid = fopen (file, 'w');  fprintf (fid, '%s\n', lines{:});  fclose (fid);
%!     end
%!     r = morviksim (folder, name);
%!     assert (isempty (r.wave));
%!     expected = 2 + (resetAt >= 5) + (resetAt >= 9);
%!     assert ([r.pass, r.samples, r.mismatches], [false, 20, expected]);
%!     assert (numel (strfind (r.log, 'MISMATCH sample ')), expected);
%!     code = round (y(5) / eps (qs));   # the changed code, one off in its last bit
%!     shown = sprintf ('MISMATCH sample 5: out_valid 1, y %d expected %d,', code, code + 1 - 2 * mod (code, 2));
%!     assert (! isempty (strfind (r.log, shown)), '%s', r.log);
%!     assert (! isempty (regexp (r.log, 'MISMATCH sample 9: out_valid 1, y -?\d+ expected -?\d+,\n  flags \d+ expected \d+', 'once')));
%!   end
%! unwind_protect_cleanup
%!   confirm_recursive_rmdir (false, 'local');
%!   rmdir (folder, 's');
%! end_unwind_protect

## A design that breaks the contract is caught where a plain bench would
## pass it: one that ignores in_valid (the idle cycles move its states), one
## whose reset misses a state, and one whose output comes a cycle late.
%!test
%! folder = tempname ();
%! unwind_protect
%!   q = quantum.quantizer ('fixed', 'round', 'saturate', [8 6]);
%!   qs = quantum.quantizer ('fixed', 'round', 'saturate', [12 6]);
%!   x = (-8:11)' / 8;
%!   faults = {'    end else if (in_valid) begin', '    end else begin';
%!             '      z1 <= 12''b0;', '';
%!             '  assign out_valid = in_valid & ~rst;', '  assign out_valid = 1''b0;'};
%!   for k = 1:rows (faults)
%!     name = sprintf ('fault%d', k);
%!     morvikverilog ([0.5 0.25], [1 -0.75], x, q, q, q, q, q, q, qs, name, folder);
%!     file = fullfile (folder, [name '.v']);
%!     text = fileread (file);
%!     assert (! isempty (strfind (text, faults{k, 1})));
%!     fid = fopen (file, 'w');  fputs (fid, strrep (text, faults{k, 1}, faults{k, 2}));  fclose (fid);
%!     r = morviksim (folder, name);
%!     assert (! r.pass && r.mismatches > 0, 'fault %d passed', k);
%!   end
%! unwind_protect_cleanup
%!   confirm_recursive_rmdir (false, 'local');
%!   rmdir (folder, 's');
%! end_unwind_protect

## What the hardware cannot take, or the bench could not check exactly, is
## refused before anything is written; so are the traps: coefficients off
## qcoef's grid, names that some language or tool reserves, several channels.
%!test
%! q = quantum.quantizer ('fixed', 'round', 'saturate', [16 14]);
%! qf = quantum.quantizer ('float', 'round', [16 5]);
%! q60 = quantum.quantizer ('fixed', 'round', 'saturate', [60 40]);
%! qu = quantum.unitquantizer ('fixed', 'round', 'saturate', [16 14]);
%! folder = tempname ();
%! ok = {[1 0.5], [1 0.5], 0, q, q, q, q, q, q, q};
%! with = @(k, v) [ok(1:k - 1), {v}, ok(k + 1:end)];
%! cases = {with(2, [1.25 0.5]), 'lp', 'leading denominator coefficient A\(1\) = 1.25';
%!          with(9, qf), 'lp', 'product quantizer must be fixed or ufixed';
%!          with(4, qf), 'lp', 'input quantizer must be fixed or ufixed';
%!          with(1, [1 0.5i]), 'lp', 'B must be a real double vector';
%!          with(3, 1e-9), 'lp', 'not a value of the format';
%!          with(8, qu), 'lp', 'multiplicand quantizer must be a quantum.quantizer$';
%!          with(1, [1 0.1]), 'lp', ['B\(2\) = 0.10000000000000001 is not a value of the coefficient ' ...
%!                                   'format \(fixed \[16 14\]\): quantize b with qcoef first'];
%!          with(2, [1 2^-20]), 'lp', 'A\(2\) = 9.5367431640625e-07 is not a value .* quantize a with qcoef';
%!          with(3, [0 0.5]), 'lp', 'X is a row vector, which morvik takes as 2 channels of one sample each';
%!          with(3, zeros (4, 2)), 'lp', 'X has 2 channels \(columns\); the circuit filters one';
%!          with(3, zeros (4, 1, 3)), 'lp', 'X has 3 channels';
%!          ok, '1st', 'identifier of both Verilog and VHDL: a letter, then letters';
%!          ok, '_lp', 'identifier of both Verilog and VHDL';
%!          ok, 'lp_', 'identifier of both Verilog and VHDL';
%!          ok, 'l__p', 'identifier of both Verilog and VHDL';
%!          ok, 'wire', 'module name ''wire'' is a keyword of Verilog';
%!          ok, 'logic', 'module name ''logic'' is a keyword of Verilog';
%!          ok, 'bit', 'module name ''bit'' is a keyword of Verilog';
%!          ok, 'Signal', 'module name ''Signal'' is a keyword of VHDL-2008';
%!          ok, 'downto', 'keyword of VHDL-2008';
%!          ok, 'x', 'module name ''x'' is taken by a port';
%!          ok, 'Ovf_Sum', 'taken by a port';
%!          ok, 'b12', 'taken by a port';
%!          ok, 'ieee', 'taken by a port, a signal or a library';
%!          ok, 's2_a1', 'taken by a port'};
%! for k = 1:rows (cases)
%!   msg = '';
%!   try
%!     morvikverilog (cases{k, 1}{:}, cases{k, 2}, folder);
%!   catch err
%!     msg = err.message;
%!   end
%!   assert (! isempty (regexp (msg, cases{k, 3}, 'once')), 'case %d: %s', k, msg);
%! end
%! assert (! exist (folder, 'dir'));
%! e = eps (q);
%! fail ('morviksosverilog ([1 0 0 1 + 2 * e 0 0], 0, q, q, q, q, q, q, q, q, ''c'', folder)', 'SOS\(1,4\) = 1.0001220703125');
%! fail ('morviksosverilog ([1 0 0 1 0 0.3], 0, q, q, q, q, q, q, q, q, ''c'', folder)', ...
%!       'SOS\(1,6\) = 0.29999999999999999 is not a value .*: quantize sos with qcoef first');
%! qn = quantum.quantizer ('none');
%! fail ('morvikverilog (ok{:}, ''lp'', folder, ''Pipe'', true)', 'unknown option "Pipe"; the options are CoefficientsAsGiven, ');
%! fail ('morvikverilog (ok{:}, ''lp'', folder, ''CoefficientPorts'', true, ''CoefficientsAsGiven'', true)', ...
%!       '''CoefficientPorts'' does not go with ''CoefficientsAsGiven''');
%! fail ('morvikverilog (ok{1:4}, qn, ok{6:end}, ''lp'', folder, ''CoefficientPorts'', true)', ...
%!       'the coefficient quantizer must be fixed or ufixed \(it is none\)');
%! fail ('morvikverilog (ok{:}, ''lp'', folder, ''Language'', ''vhdl2'')', 'option Language must be one of verilog, vhdl');
%! fail ('morvikverilog (ok{:}, ''lp'', folder, ''CoefficientsAsGiven'')', 'name/value pairs');
%! fail ('morvikverilog (ok{:}, ''lp'', folder, ''CoefficientsAsGiven'', 2)', 'must be true or false');
%! fail ('morviksim (tempname (), ''none'')', 'none.f not found');
%! fail ('morviksim (tempname (), ''logic'')', 'keyword of Verilog');
%! assert (! exist (folder, 'dir'));
%! searchPath = getenv ('PATH');
%! unwind_protect
%!   setenv ('PATH', tempname ());
%!   fail ('morviksim (tempdir (), ''none'')', 'iverilog and vvp were not found');
%!   fail ('morviksim (tempdir (), ''none'', ''Language'', ''vhdl'')', 'ghdl was not found on the PATH \(Debian package ghdl\)');
%! unwind_protect_cleanup
%!   setenv ('PATH', searchPath);
%! end_unwind_protect

## What is taken: a(1) exactly 1 also when qcoef quantizes nothing (its
## unit band is empty), coefficients off the grid when asked for, one
## sample as a scalar, no samples, and sums, section outputs and gain products wider
## than a double through morvikverilog's and morviksosverilog's own
## arguments: a value of 1 - 2^-62 in 64-bit sums reaches the output
## rounded once, where a double between the sections would round it to 1
## first.
%!test
%! q = quantum.quantizer ('fixed', 'round', 'saturate', [16 14]);
%! qn = quantum.quantizer ('none');
%! folder = tempname ();
%! unwind_protect
%!   x = (-8:7)' / 8;
%!   cases = {{[0.1 0.2], [1 0.5], x, q, qn}, {};
%!            {[0.1 0.2], [1 1/3], x, q, q}, {'CoefficientsAsGiven', true};
%!            {[0.5 0.25], [1 0.5], 0.5, q, q}, {};
%!            {[0.5 0.25], [1 0.5], zeros(0, 1), q, q}, {}};
%!   for k = 1:rows (cases)
%!     name = sprintf ('taken%d', k);
%!     gen = @(varargin) morvikverilog (cases{k, 1}{:}, q, q, q, q, q, name, folder, cases{k, 2}{:}, varargin{:});
%!     [files, y, counts] = gen ();
%!     checkdesign (folder, name, counts, 0, gen);
%!   end
%!   Q = @(varargin) quantum.quantizer (varargin{:});
%!   [q64, q16] = deal (Q ('fixed', 'floor', 'saturate', [64 60]), Q ('fixed', 'floor', 'saturate', [16 15]));
%!   x = [0.5; 0.5; zeros(4, 1); -0.25; 0.5 - 2^-15];
%!   ## 0.5 - 2^-60 in the first section's sums, 0.25 - 2^-60 with the gain
%!   ## before it: a double between the sections would give 0.5 and 0.25,
%!   ## the 16-bit floor of the exact value is 2^-15 less.
%!   wide = {@(varargin) morviksosverilog ([1 -2^-59 0 1 0 0; 1 0 0 1 0 0], x, q16, qn, qn, qn, q64, q64, q64, q16, ...
%!                                         'wide1', folder, varargin{:}), 0.5;
%!           @(varargin) morviksosverilog ([1 -2^-58 0 1 0 0; 1 0 0 1 0 0], 0.5, x, q16, qn, qn, qn, q64, q64, q64, ...
%!                                         q16, q64, 'wide2', folder, varargin{:}), 0.25};
%!   for k = 1:rows (wide)
%!     [files, y, counts] = wide{k, 1} ();
%!     assert (y(2), wide{k, 2} - 2^-15);
%!     checkdesign (folder, sprintf ('wide%d', k), counts, 0, wide{k, 1});
%!   end
%!   ## A 64-bit output code that no double holds: 2^59 - 1.
%!   [files, y] = morvikverilog ([1 -2^-59], [1 0], x(1:2), q16, qn, qn, qn, q64, q64, q64, 'wide3', folder);
%!   assert (strsplit (strtrim (fileread (fullfile (folder, 'wide3_y.hex'))), "\n"), ...
%!           {'0800000000000000', '07ffffffffffffff'});
%!   assert (morviksim (folder, 'wide3').pass);
%! unwind_protect_cleanup
%!   confirm_recursive_rmdir (false, 'local');
%!   rmdir (folder, 's');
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
%!     ['morvikverilog: the module name must be an identifier of both Verilog and VHDL: a letter, then ' ...
%!      'letters, digits and single underscores, not ending in an underscore; NAME is char([97 200])']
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
%!   expecterrors (cases);
%! unwind_protect_cleanup
%!   if (isfolder (folder))
%!     confirm_recursive_rmdir (false, 'local');
%!     rmdir (folder, 's');
%!   end
%! end_unwind_protect

## Filter objects the generators cannot take: of the other kind or no
## filter at all, deleted, with a deleted quantizer, complex, or with
## coefficients the circuit refuses; each message names the function, the
## argument and the section, and nothing is written.
%!test
%! Q = @(varargin) quantum.quantizer (varargin{:});
%! [q, qs] = deal (Q ('fixed', 'round', 'saturate', [8 6]), Q ('fixed', 'round', 'saturate', [12 6]));
%! sos = [0.5 0.25 0 1 -0.75 0; 0.5 0 0 1 0.25 0];
%! section = @() morviksection ([0.5 0.25], [1 -0.75], q, q, q, q, q, qs);
%! cascade = @(varargin) morvikcascade (sos, q, q, q, q, q, qs, q, varargin{:});
%! [gone, goneQ, goneG] = deal (section (), Q ('fixed', [12 6]), Q ('fixed', [12 6]));
%! withGoneQ = morvikcascade (sos, q, q, q, q, q, {qs, goneQ}, q);
%! withGoneG = cascade ('ScaleValues', [NaN NaN 0.5], 'ScaleQuantizers', {[], [], goneG});
%! delete (gone);  delete (goneQ);  delete (goneG);
%! goneC = cascade ();
%! delete (goneC);
%! x = (-8:11)' / 8;
%! folder = tempname ();
%! bad = 'morvik:badArgument';
%! cases = {
%!   @() morvikverilog (cascade (), x, q, 'lp', folder), bad, ...
%!   'morvikverilog: S must be a morviksection, got a 1-by-1 morvikcascade; morviksosverilog writes a morvikcascade'
%!   @() morviksosverilog (section (), x, q, 'lp', folder), bad, ...
%!   'morviksosverilog: C must be a morvikcascade, got a 1-by-1 morviksection; morvikverilog writes a morviksection'
%!   @() morvikverilog (q, x, q, 'lp', folder),       bad, 'morvikverilog: S must be a morviksection, got a 1-by-1 quantum.quantizer'
%!   @() morvikverilog (gone, x, q, 'lp', folder),    bad, 'morvikverilog: S, a morviksection, has been deleted'
%!   @() morviksosverilog (goneC, x, q, 'lp', folder), bad, 'morviksosverilog: C, a morvikcascade, has been deleted'
%!   @() morviksosverilog (withGoneQ, x, q, 'lp', folder), bad, ...
%!   'morviksosverilog: the sum quantizer of section 2 of C has been deleted'
%!   @() morviksosverilog (withGoneG, x, q, 'lp', folder), bad, ...
%!   'morviksosverilog: the quantizer of scale value 3 of C has been deleted'
%!   @() morviksosverilog (cascade (), x, 8, 'lp', folder), bad, 'morviksosverilog: QX must be a quantum.quantizer, got a 1-by-1 double'
%!   @() morvikverilog (morviksection ([0.5 0.25i], 1, q, q, q, q, q, qs), x, q, 'lp', folder), '', ...
%!   'morvikverilog: B must be a real double vector of finite values'
%!   @() morviksosverilog (morvikcascade (sos + [0 0 0 0 0 0; 0 1/3 0 0 0 0], q, q, q, q, q, qs, q), x, q, 'lp', folder), ...
%!   'morvik:rtl', 'morviksosverilog: B(2) of section 2 = 0.33333333333333331 is not a value of the coefficient format'
%!   @() morviksosverilog (morvikcascade (sos(1, :) .* [1 1 1 2 1 1], q, q, q, q, q, qs, q), x, q, 'lp', folder), '', ...
%!   'morviksosverilog: the leading denominator coefficient A(1) = 2 must be 1'
%!   @() morviksosverilog (morvikcascade (sos, q, q, q, q, {qs, Q('float', [16 5])}, qs, q), x, q, 'lp', folder), ...
%!   'morvik:rtl', 'morviksosverilog: section 2: the product quantizer must be fixed or ufixed (it is float)'
%!   @() morviksosverilog (cascade ('ScaleValues', 0.5, 'ScaleQuantizers', Q ('none')), x, q, 'lp', folder), ...
%!   'morvik:rtl', 'morviksosverilog: scale value 1: the gain quantizer must be fixed or ufixed (it is none)'
%!   @() morviksosverilog (cascade (), x, q, 'lp'),   'Octave:invalid-fun-call', 'Invalid call to morviksosverilog'
%! };
%! expecterrors (cases);
%! assert (! exist (folder, 'dir'));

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
%!   ## The VHDL list takes .vhd files only, and GHDL's messages reach the error.
%!   morvikverilog (0.5, 1, (-8:7)' / 8, q, q, q, q, q, q, q, 'lowpass', folder, 'Language', 'vhdl');
%!   list = fullfile (folder, 'lowpass.vhd.f');
%!   fid = fopen (list, 'w');  fprintf (fid, 'lowpass.vhd\nlowpass.v\n');  fclose (fid);
%!   fail ('morviksim (folder, ''lowpass'', ''Language'', ''vhdl'')', 'line 2: ''lowpass.v'' is not a plain name .* ending in .vhd\)');
%!   fid = fopen (list, 'w');  fprintf (fid, 'lowpass.vhd\nbroken.vhd\n');  fclose (fid);
%!   fid = fopen (fullfile (folder, 'broken.vhd'), 'w');  fprintf (fid, 'entity broken is (;\n');  fclose (fid);
%!   fail ('morviksim (folder, ''lowpass'', ''Language'', ''vhdl'')', 'ghdl failed:\nbroken\.vhd:1:');
%! unwind_protect_cleanup
%!   cd (here);
%!   unsetenv ('MORVIK_PWNED');
%!   confirm_recursive_rmdir (false, 'local');
%!   rmdir (base, 's');
%! end_unwind_protect
