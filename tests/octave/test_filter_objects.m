% The filter objects morviksection and morvikcascade: streaming against one
% long call, a section against morvik on both of its paths, a cascade
% against the chain of its exact sections, codes in and out beyond 64 bits,
% and the errors of construction.

%!function q = roles (w, roundMode, overflowMode)
%!  % Six quantizers for a section whose multiplicands, products and sums
%!  % have w bits (a few integer bits, so that overflows occur).
%!  q = {quantum.quantizer('fixed', 'round', 'saturate', [16 14]), ...
%!       quantum.quantizer('fixed', [8 4]), quantum.quantizer('fixed', [8 4]), ...
%!       quantum.quantizer('fixed', roundMode, overflowMode, [w, w - 2]), ...
%!       quantum.quantizer('fixed', roundMode, overflowMode, [w, w - 3]), ...
%!       quantum.quantizer('fixed', roundMode, overflowMode, [w, w - 3])};
%!endfunction

%!function q = copies (q)
%!  % Fresh quantizers with the same settings: counts and logs at zero.
%!  q = cellfun (@(p) quantum.quantizer (p.Mode, p.RoundMode, p.OverflowMode, p.Format), ...
%!               q, 'UniformOutput', false);
%!endfunction

%!function v = randomValues (n, c, complexValues)
%!  v = 2 * rand (n, c) - 1;
%!  if (complexValues)
%!    v = complex (v, 2 * rand (n, c) - 1);
%!  end
%!endfunction

%!function [b, a, x, z] = randomCase (arithmetic, nb, na, n, c)
%!  % arithmetic: 1 AllComplex, 2 ComplexCoefficients, 3 ComplexInput,
%!  % 4 ComplexStates, 5 AllReal.
%!  cc = any (arithmetic == [1 2]);
%!  b = randomValues (1, nb, cc);
%!  a = [1, 0.5 * randomValues(1, na - 1, cc)];
%!  if (rand () < 0.3)
%!    a(1) = 0.75;             % a true division
%!  end
%!  x = randomValues (n, c, any (arithmetic == [1 3]));
%!  z = 0.25 * randomValues (max (nb, na), c, arithmetic == 4);
%!endfunction

%!function assertSameRecords (r1, r2)
%!  for f = {'multiplicand', 'product', 'sum'}
%!    assert (r1.(f{1}), r2.(f{1}));
%!  end
%!endfunction

%!function c = ifelse_columns (trace)
%!  c = 1;
%!  if (! trace)
%!    c = randi (3);
%!  end
%!endfunction

%!function message = lasterr_of (f)
%!  message = '';
%!  try
%!    f ();
%!  catch err
%!    message = err.message;
%!  end
%!endfunction

## Frame by frame equals one long call, at word lengths from 1 to 200, in
## all five arithmetic cases, in normal and in trace mode: y (as codes where
## real), the states (as codes) and the records.
%!test
%! rand ('state', 17);
%! words = [1 2 7 24 53 60 64 65 100 127 200];
%! for trial = 1:33
%!   w = words(mod (trial - 1, numel (words)) + 1);
%!   arithmetic = mod (trial - 1, 5) + 1;
%!   modes = {'floor', 'round', 'convergent'};
%!   overflow = {'saturate', 'wrap'}{randi(2)};
%!   q = roles (w, modes{randi(3)}, overflow);
%!   trace = rand () < 0.3;
%!   c = ifelse_columns (trace);
%!   n = randi ([1 60]);
%!   [b, a, x, z] = randomCase (arithmetic, randi (4), randi (4), n, c);
%!   z = complex (quantize (q{6}, real (z)), quantize (q{6}, imag (z)));  % on the sum grid
%!   if (arithmetic != 4)
%!     z = real (z);
%!   end
%!   whole = morviksection (b, a, q{:});
%!   framed = morviksection (b, a, q{:});
%!   setstates (whole, z);
%!   setstates (framed, z);
%!   kind = '';
%!   if (arithmetic == 5)
%!     kind = 'hex';
%!   end
%!   if (trace)
%!     [y1, h1, n1] = filter (whole, x, 'OutputCodes', kind);
%!   else
%!     y1 = filter (whole, x, 'OutputCodes', kind);
%!   end
%!   y2 = []; n2 = []; cols = repmat ({''}, 1, c);
%!   start = 1;
%!   while (start <= n)
%!     len = min (randi ([1 9]), n - start + 1);
%!     frame = x(start:start + len - 1, :);
%!     if (trace)
%!       [yk, hk, nk] = filter (framed, frame, 'OutputCodes', kind);
%!       n2 = [n2; nk];
%!     else
%!       yk = filter (framed, frame, 'OutputCodes', kind);
%!     end
%!     if (ischar (yk))
%!       % Hex rows run down each column in turn: keep them per column.
%!       for j = 1:c
%!         cols{j} = [cols{j}; yk((j - 1) * len + (1:len), :)];
%!       end
%!     else
%!       y2 = [y2; yk];
%!     end
%!     start += len;
%!   end
%!   if (! isempty (kind))
%!     y2 = vertcat (cols{:});
%!   end
%!   what = sprintf ('trial %d (w %d, case %d)', trial, w, arithmetic);
%!   if (isempty (kind))
%!     if (iscomplex (y1))
%!       y2 = complex (y2);  % concatenation narrows an all-real complex array
%!     end
%!     assertSameBits (y2, y1, what);
%!   else
%!     assert (isequal (y2, y1), '%s: y', what);
%!   end
%!   assert (isequal (states (framed, 'hex'), states (whole, 'hex')), '%s: states', what);
%!   assertSameRecords (records (framed), records (whole));
%!   if (trace)
%!     assert (n2, n1);
%!   end
%! end

## The issue's case: a biquad with [64 60] sums in four frames of 50.
%!test
%! rand ('state', 3);
%! qc = quantum.quantizer ('fixed', 'round', 'saturate', [16 14]);
%! qs = quantum.quantizer ('fixed', 'floor', 'saturate', [64 60]);
%! s = morviksection ([0.25 0.5 0.25], [1 -0.5 0.25], qc, qc, qc, qs, qs, qs);
%! x = rand (200, 1) - 0.5;
%! y = zeros (200, 1, 'int64');
%! for k = 0:3
%!   y(50*k + (1:50)) = filter (s, x(50*k + (1:50)), 'OutputCodes', 'int');
%! end
%! reset (s);
%! assert (y, filter (s, x, 'OutputCodes', 'int'));
%! assert (class (y), 'int64');

## One section gives morvik's y, final states, counts and range logs bit for
## bit, on the fixed-point datapath and on the general kernels, in normal
## and in trace mode; its records are what the quantizers counted.
%!test
%! rand ('state', 5);
%! for general = {'', '1'}
%!   setenv ('MORVIK_GENERAL_PATH', general{1});
%!   unwind_protect
%!     for trial = 1:20
%!       arithmetic = mod (trial - 1, 5) + 1;
%!       d = randomDatapath ({'floor', 'round', 'convergent', 'fix'}{randi(4)}, ...
%!                           {'saturate', 'wrap'}{randi(2)});
%!       q = {d.c, d.aux1, d.aux2, d.m, d.p, d.s};
%!       [b, a, x, z] = randomCase (arithmetic, randi (3), randi (3), randi ([0 40]), randi (2));
%!       b = quantize (d.c, real (b)) + i * quantize (d.c, imag (b));
%!       a = quantize (d.c, real (a)) + i * quantize (d.c, imag (a));
%!       if (arithmetic > 2)
%!         b = real (b); a = real (a);
%!       end
%!       if (a(1) == 0)
%!         a(1) = 1;
%!       end
%!       grid = copies ({d.s}){1};   % d.s itself must count only the filter
%!       z = quantize (grid, real (z)) + i * quantize (grid, imag (z));
%!       if (arithmetic != 4)
%!         z = real (z);
%!       end
%!       p = copies (q);
%!       s = morviksection (b, a, p{:});
%!       setstates (s, z);
%!       trace = rand () < 0.3;
%!       what = sprintf ('trial %d, case %d, general path "%s"', trial, arithmetic, general{1});
%!       if (trace)
%!         [y, h, n] = morvik (b, a, x, z, q{:});
%!         [ys, hs, ns] = filter (s, x);
%!         assertSameBits (hs, h, [what ': history']);
%!         assert (isequal (ns, n), '%s: counts', what);
%!       else
%!         [y, zf] = morvik (b, a, x, z, q{:});
%!         ys = filter (s, x);
%!         assertSameBits (states (s), zf, [what ': states']);
%!       end
%!       assertSameBits (ys, y, [what ': y']);
%!       r = records (s);
%!       roleNames = {'multiplicand', 'product', 'sum'};
%!       for k = 4:6
%!         assert (isequal ([noverflows(p{k}), nunderflows(p{k}), noperations(p{k})], ...
%!                          [noverflows(q{k}), nunderflows(q{k}), noperations(q{k})]), ...
%!                 '%s: counts of role %d', what, k);
%!         assertSameBits ([minlog(p{k}), maxlog(p{k})], [minlog(q{k}), maxlog(q{k})], what);
%!         rec = r.(roleNames{k - 3});
%!         if (numel (unique (cellfun (@(c) c.id, q(4:6)))) == 3)
%!           assert (isequal ([rec.overflows rec.minlog rec.maxlog], ...
%!                            [noverflows(q{k}), minlog(q{k}), maxlog(q{k})]), ...
%!                   '%s: record of role %d', what, k);
%!         end
%!       end
%!     end
%!   unwind_protect_cleanup
%!     setenv ('MORVIK_GENERAL_PATH', '');
%!   end_unwind_protect
%! end

## A cascade with its own formats per section, scale values before the
## first and after the last section and an output quantizer per boundary
## equals the chain of exact single sections, values passed between them
## as hex codes (Q_out(u) as a section 1/1 whose sum quantizer is Q_out,
## which quantizes u twice: the second changes nothing).
%!test
%! rand ('state', 11);
%! qnone = quantum.quantizer ('none');
%! qunit = quantum.quantizer ('fixed', 'round', 'saturate', [16 14]);
%! for trial = 1:4
%!   L = randi ([1 3]);
%!   sos = [2 * rand(L, 3) - 1, ones(L, 1), 0.4 * (2 * rand (L, 2) - 1)];
%!   w = randi ([40 120], 1, L);
%!   sets = cell (L, 6);
%!   for k = 1:L
%!     sets(k,:) = roles (w(k), 'round', {'saturate', 'wrap'}{randi(2)});
%!   end
%!   qout = arrayfun (@(k) quantum.quantizer ('fixed', 'round', 'saturate', [w(k) - 4, w(k) - 6]), ...
%!                    1:L, 'UniformOutput', false);
%!   qg = {quantum.quantizer('fixed', 'floor', 'saturate', [70 66]), ...
%!         quantum.quantizer('fixed', 'round', 'wrap', [130 120])};
%!   g = [0.75, NaN(1, L - 1), 1.5];
%!   cascadeQ = arrayfun (@(j) sets(:,j)', 1:6, 'UniformOutput', false);
%!   c = morvikcascade (sos, cascadeQ{:}, qout, 'ScaleValues', g, ...
%!                      'ScaleQuantizers', [qg(1), cell(1, L - 1), qg(2)]);
%!   x = randomValues (randi ([5 30]), 1, false);
%!   y = filter (c, x, 'OutputCodes', 'hex');
%!   % The chain.
%!   % Q_g(g·u) as y = Q_s(0 + Q_p(g × Q_m(Q_s(0 + u)))) with Q_m 'none' and
%!   % Q_p = Q_s = Q_g, whose grid holds u, so that only Q_p rounds.
%!   first = morviksection (0.75, 1, qunit, qnone, qnone, qnone, qg{1}, qg{1});
%!   u = filter (first, x, 'OutputCodes', 'hex');
%!   format = qg{1};
%!   for k = 1:L
%!     s = morviksection (sos(k,1:3), sos(k,4:6), sets{k,:});
%!     u = filter (s, u, 'InputFormat', format, 'OutputCodes', 'hex');
%!     out = morviksection (1, 1, qunit, qnone, qnone, qnone, qnone, qout{k});
%!     u = filter (out, u, 'InputFormat', sets{k,6}, 'OutputCodes', 'hex');
%!     format = qout{k};
%!     z = states (c, 'hex');
%!     assert (z{k}, states (s, 'hex'));
%!   end
%!   last = morviksection (1.5, 1, qunit, qnone, qnone, qnone, qg{2}, qg{2});
%!   u = filter (last, u, 'InputFormat', format, 'OutputCodes', 'hex');
%!   assert (isequal (y, u), 'trial %d', trial);
%! end

## Codes: states set and read as hex at 100 bits, inputs as hex of a 90-bit
## format, integer codes up to 64 bits; where doubles are exact the codes
## are num2hex and num2int of the doubles.
%!test
%! rand ('state', 23);
%! qc = quantum.quantizer ('fixed', 'round', 'saturate', [16 14]);
%! qs = quantum.quantizer ('fixed', 'floor', 'saturate', [100 90]);
%! qin = quantum.quantizer ('fixed', 'floor', 'saturate', [90 88]);
%! s = morviksection ([0.5 0.25 -0.125], [1 -0.5 0.25], qc, qc, qc, qs, qs, qs);
%! x = filter (s, rand (30, 1) - 0.5, 'OutputCodes', 'hex');
%! z = states (s, 'hex');
%! assert (size (z), [3 25]);
%! setstates (s, z, 'hex');
%! assert (states (s, 'hex'), z);
%! % 90-bit input codes of exact doubles give what the doubles give.
%! xd = quantize (qin, rand (20, 1) - 0.5);
%! reset (s);
%! y1 = filter (s, num2hex (qin, xd), 'InputFormat', qin, 'OutputCodes', 'hex');
%! reset (s);
%! assert (filter (s, xd, 'OutputCodes', 'hex'), y1);
%! % Binary rows, as num2bin gives them.
%! reset (s);
%! assert (filter (s, num2bin (qin, xd), 'InputFormat', qin, 'InputCodes', 'bin', 'OutputCodes', 'hex'), y1);
%! % A cell of hex rows is text too.
%! reset (s);
%! assert (filter (s, cellstr (num2hex (qin, xd)), 'InputFormat', qin, 'OutputCodes', 'hex'), y1);
%! % Narrow formats: the codes are num2hex and num2int of the doubles.
%! q40 = quantum.quantizer ('fixed', 'floor', 'saturate', [40 30]);
%! s = morviksection ([0.5 0.25], [1 -0.5], qc, qc, qc, q40, q40, q40);
%! xs = rand (12, 2) - 0.5;
%! y = filter (s, xs);
%! reset (s);
%! assert (filter (s, xs, 'OutputCodes', 'hex'), num2hex (q40, y));
%! reset (s);
%! assert (filter (s, xs, 'OutputCodes', 'int'), num2int (q40, y));
%! assert (states (s, 'int'), num2int (q40, states (s)));
%! % Integer codes in.
%! reset (s);
%! assert (filter (s, num2int (q40, y), 'InputFormat', q40), filter (morviksection ([0.5 0.25], [1 -0.5], qc, qc, qc, q40, q40, q40), y));

## Errors at construction name the argument, its role and what was given;
## later calls name the quantizer that is gone.
%!test
%! q = quantum.quantizer ('fixed', [16 14]);
%! qs = {q, q, q, q, q, q};
%! cases = {
%!   {{[1 2], 1, q, q, q, q, 3, q}, 'morviksection: QPROD (argument 7, the product quantizer) must be a quantizer, got a 1-by-1 double'}
%!   {{[1 2], 1, q, q, q, q, q, 'x'}, 'morviksection: QSUM (argument 8, the sum quantizer) must be a quantizer, got a 1-by-1 char'}
%!   {{{1}, 1, qs{:}}, 'morviksection: B (argument 1) must be a nonempty full double vector, got a 1-by-1 cell'}
%!   {{1, [0 1], qs{:}}, 'morviksection: A (argument 2) must not lead with zero'}
%!   {{1, 1, q, q}, 'morviksection: Incorrect number of inputs: 8 expected'}
%! };
%! for k = 1:numel (cases)
%!   try
%!     morviksection (cases{k}{1}{:});
%!     error ('no error for case %d', k);
%!   catch err
%!     assert (strncmp (err.message, cases{k}{2}, numel (cases{k}{2})), ...
%!             'case %d: %s', k, err.message);
%!   end
%! end
%! sos = [1 0 0 1 0 0; 1 0 0 1 0 0];
%! cascadeCases = {
%!   {{sos, qs{1:4}, {q}, q, q}, 'morvikcascade: QPROD (argument 6, the product quantizer) must be a quantizer or a cell of 2'}
%!   {{sos, qs{1:5}, {q, 2}, q}, 'morvikcascade: QSUM{2} (argument 7, the sum quantizer of section 2) must be a quantizer, got a 1-by-1 double'}
%!   {{sos, qs{:}, 5}, 'morvikcascade: QOUT (argument 8, the output quantizer) must be a quantizer, got a 1-by-1 double'}
%!   {{sos(:,1:5), qs{:}, q}, 'morvikcascade: SOS (argument 1) must be an L-by-6 full double matrix'}
%!   {{[sos(1,:); 1 0 0 0 1 0], qs{:}, q}, 'morvikcascade: SOS (argument 1) has a0 = 0 in row 2'}
%!   {{sos, qs{:}, q, 'ScaleValues', [1 2]}, 'morvikcascade: ScaleValues must be a real scalar or 3 real values'}
%!   {{sos, qs{:}, q, 'ScaleValues', 2}, 'morvikcascade: ScaleValues need ScaleQuantizers'}
%!   {{{1}, q}, 'morvikcascade: SECTIONS{1} (argument 1) must be a morviksection, got a 1-by-1 double'}
%! };
%! for k = 1:numel (cascadeCases)
%!   try
%!     morvikcascade (cascadeCases{k}{1}{:});
%!     error ('no error for case %d', k);
%!   catch err
%!     assert (strncmp (err.message, cascadeCases{k}{2}, numel (cascadeCases{k}{2})), ...
%!             'cascade case %d: %s', k, err.message);
%!   end
%! end
%! p = quantum.quantizer ('fixed', [24 20]);
%! s = morviksection (1, 1, q, q, q, q, p, q);
%! delete (p);
%! assert (! isempty (strfind (lasterr_of (@() filter (s, 1)), ...
%!         'morviksection: the product quantizer (QPROD) has been deleted')));
%! t = morviksection (1, 1, qs{:});
%! delete (t);
%! assert (! isempty (strfind (lasterr_of (@() filter (t, 1)), 'no longer valid')));
%! assert (! isempty (strfind (lasterr_of (@() filter (morviksection (1, 1, qs{:}), int8 (1))), ...
%!         'X must be a full double array, got a 1-by-1 int8')));

## A cascade built from section objects copies their states; its columns
## follow the first call and a call with other columns is refused.
%!test
%! q = quantum.quantizer ('fixed', 'round', 'saturate', [32 28]);
%! qs = {q, q, q, q, q, q};
%! s1 = morviksection ([1 0.5], [1 -0.25], qs{:});
%! s2 = morviksection ([0.5 0.5], 1, qs{:});
%! filter (s1, [1; 0.5]);
%! c = morvikcascade ({s1, s2}, []);
%! u = filter (s2, filter (s1, [0.25; -1; 0.5]));
%! assert (filter (c, [0.25; -1; 0.5]), u);
%! assert (states (c), [states(s1), states(s2)]);
%! assert (! isempty (strfind (lasterr_of (@() filter (c, ones (2, 2))), ...
%!         'X has 2 columns but the states of section 1 hold 1')));
%! reset (c);
%! assert (size (filter (c, ones (2, 2))), [2 2]);

## Complex states as codes: a pair of real and imaginary parts, set and read
## back at 80 bits.
%!test
%! q = quantum.quantizer ('fixed', 'floor', 'wrap', [80 70]);
%! qc = quantum.quantizer ('fixed', 'round', 'saturate', [16 14]);
%! s = morviksection ([0.5 0.25i], [1 0.25], qc, qc, qc, q, q, q);
%! filter (s, [1; -1i; 0.5]);
%! z = states (s, 'hex');
%! assert (iscell (z) && numel (z) == 2 && rows (z{1}) == 2);
%! t = morviksection ([0.5 0.25i], [1 0.25], qc, qc, qc, q, q, q);
%! setstates (t, z, 'hex');
%! assert (states (t, 'hex'), z);
%! x = [0.25; 1i];
%! assert (filter (t, x, 'OutputCodes', 'hex'), filter (s, x, 'OutputCodes', 'hex'));

## Long calls (outputs handed to Octave as arrays of their own, written in
## place by every section): a section equals morvik, a cascade the chain of
## morvik and quantize.
%!test
%! rand ('state', 29);
%! qc = quantum.quantizer ('fixed', 'round', 'saturate', [16 14]);
%! qm = quantum.quantizer ('fixed', 'round', 'saturate', [16 15]);
%! qp = quantum.quantizer ('fixed', 'round', 'wrap', [32 30]);
%! qs = quantum.quantizer ('fixed', 'round', 'saturate', [40 30]);
%! b = [0.25 0.5 0.25]; a = [1 -0.5 0.25];
%! x = quantize (qm, rand (70000, 2) - 0.5);
%! s = morviksection (b, a, qc, qc, qc, qm, qp, qs);
%! [y, zf] = morvik (b, a, x, zeros (3, 2), qc, qc, qc, qm, qp, qs);
%! assertSameBits (filter (s, x), y, 'section');
%! assertSameBits (states (s), zf, 'states');
%! c = morvikcascade ([b a; b a], qc, qc, qc, qm, qp, qs, qm);
%! u = quantize (qm, morvik (b, a, x, zeros (3, 2), qc, qc, qc, qm, qp, qs));
%! u = quantize (qm, morvik (b, a, u, zeros (3, 2), qc, qc, qc, qm, qp, qs));
%! assertSameBits (filter (c, x), u, 'cascade');

## The stepper's handle (the module's short call) filters as filter does and
## shares the states with it; it sees a quantizer's new settings and
## refuses a deleted quantizer or object, as filter does.
%!test
%! rand ('state', 41);
%! q = roles (40, 'round', 'saturate');
%! b = [0.25 0.5 0.25]; a = [1 -0.5 0.25];
%! x = quantize (q{4}, rand (90, 2) - 0.5);
%! s = morviksection (b, a, q{:});
%! y = filter (s, x);
%! r = records (s);
%! reset (s);
%! f = stepper (s);
%! parts = {1:1, 2:40, 41:41, 42:90};
%! u = zeros (size (x));
%! for k = 1:numel (parts)
%!   if (mod (k, 2))
%!     u(parts{k},:) = f (x(parts{k},:));
%!   else
%!     u(parts{k},:) = filter (s, x(parts{k},:));
%!   end
%! end
%! assertSameBits (u, y, 'section, frames');
%! assertSameRecords (records (s), r);
%! c = morvikcascade ([b a; b a], q{:}, q{4});
%! g = stepper (c);
%! assertSameBits ([g(x(1:30,:)); g(x(31:90,:))], ...
%!                 quantize (q{4}, morvik (b, a, quantize (q{4}, y), zeros (3, 2), q{:})), 'cascade');
%! q{6}.Format = [12 4];
%! reset (s);
%! t = copies (q);
%! assertSameBits (f (x), morvik (b, a, x, zeros (3, 2), t{:}), 'new settings');
%! delete (q{5});
%! assert (! isempty (strfind (lasterr_of (@() f (x)), 'the product quantizer (QPROD) has been deleted')));
%! assert (! isempty (strfind (lasterr_of (@() filter (s, x)), ...
%!         'morviksection: the product quantizer (QPROD) has been deleted')));
%! p = roles (40, 'round', 'saturate');
%! h = stepper (morviksection (b, a, p{:}));
%! assert (! isempty (strfind (lasterr_of (@() h (x)), 'this filter object is no longer valid')));
%! s2 = morviksection (b, a, p{:});
%! h = stepper (s2);
%! assert (! isempty (strfind (lasterr_of (@() h (int8 (1))), ...
%!         'X must be a full double array, got a 1-by-1 int8')));
%! delete (s2);
%! assert (! isempty (strfind (lasterr_of (@() h (x)), 'this filter object is no longer valid')));

## A stage's records hold its own share of what its quantizers did: with
## quantizers shared by two stages, and with quantizers that also serve
## calls outside the object between its calls, the records equal those of
## twins whose quantizers serve them alone.
%!test
%! rand ('state', 43);
%! b = [0.25 0.5 0.25]; a = [1 -0.5 0.25];
%! q = roles (24, 'round', 'saturate');
%! qo = quantum.quantizer ('fixed', 'round', 'saturate', [16 12]);
%! x = rand (60, 1) - 0.5;
%! c = morvikcascade ([b a; b a], q{:}, qo);
%! t = {copies(q), copies(q)};
%! to = {copies({qo}){1}, copies({qo}){1}};
%! twins = {morviksection(b, a, t{1}{:}), morviksection(b, a, t{2}{:})};
%! d = morviksection (b, a, copies (q){:});
%! dq = d.Quantizers;
%! e = morviksection (b, a, copies (q){:});
%! for part = {1:25, 26:26, 27:60}
%!   u = x(part{1});
%!   filter (c, u);
%!   for k = 1:2
%!     u = quantize (to{k}, filter (twins{k}, u));
%!   end
%!   filter (d, x(part{1}));
%!   filter (e, x(part{1}));
%!   quantize (dq{5}, [3; -2; 0.25]);   # calls of d's quantizers outside d
%!   quantize (dq{6}, 1e-9);
%! end
%! r = records (c);
%! for k = 1:2
%!   assertSameRecords (r(k), records (twins{k}));
%!   assert ([r(k).output.overflows r(k).output.underflows r(k).output.operations ...
%!            r(k).output.minlog r(k).output.maxlog], ...
%!           [noverflows(to{k}) nunderflows(to{k}) noperations(to{k}) minlog(to{k}) maxlog(to{k})]);
%! end
%! assertSameRecords (records (d), records (e));
%! assert (noperations (dq{5}), noperations (e.Quantizers{5}) + 9);

## An output quantizer whose steps lie below the doubles' (2^-1080) holds
## its saturated values exactly between sections and in its codes.
%!test
%! qc = quantum.quantizer ('fixed', 'round', 'saturate', [16 14]);
%! q = quantum.quantizer ('fixed', 'round', 'saturate', [32 28]);
%! qo = quantum.quantizer ('fixed', 'round', 'saturate', [8 1080]);
%! c = morvikcascade ([0.5 0 0 1 0 0], qc, qc, qc, q, q, q, qo);
%! assert (filter (c, [0.5; -0.5; 0.25], 'OutputCodes', 'int'), [127; -128; 127]);
## Sums of 60 to 124 bits on the fixed-point datapath, which takes and gives
## the states exactly: frame by frame (frames of two samples and more, each
## served by the block loop, as MORVIK_REPORT_PATH=1 reports it) equals one
## long call on the general kernels, y and states as codes, in the five
## arithmetic cases and every round and overflow mode; and a cascade whose
## boundaries round to 40 bits runs every section on the datapath, while
## one whose interstage values are wider than doubles runs the later
## sections on the general kernels.
%!test
%! rand ('state', 23);
%! modes = {'ceil', 'convergent', 'fix', 'floor', 'nearest', 'round'};
%! qc = quantum.quantizer ('fixed', 'round', 'saturate', [16 14]);
%! unwind_protect
%!   setenv ('MORVIK_REPORT_PATH', '1');
%!   for trial = 1:30
%!     arithmetic = mod (trial - 1, 5) + 1;
%!     mode = modes{randi(6)};  overflow = {'saturate', 'wrap'}{randi(2)};
%!     w = randi ([60 124]);  wm = randi ([16 min(w, 105)]);
%!     qm = quantum.quantizer ({'fixed', 'ufixed'}{1 + (rand () < 0.2)}, mode, overflow, ...
%!                             [wm, wm - randi([1 3])]);
%!     qp = quantum.quantizer ('fixed', mode, overflow, [w, w - 3]);
%!     qs = quantum.quantizer ('fixed', mode, overflow, [w, w - 3]);
%!     [b, a, x, z] = randomCase (arithmetic, randi (3), randi (3), randi ([20 60]), 1);
%!     b = quantize (qc, real (b)) + i * quantize (qc, imag (b));
%!     a = quantize (qc, real (a)) + i * quantize (qc, imag (a));
%!     if (arithmetic > 2)
%!       b = real (b);  a = real (a);
%!     end
%!     x = 4 * x;  # beyond the sums' range now and then
%!     q = {qc, qc, qc, qm, qp, qs};
%!     framed = morviksection (b, a, q{:});
%!     whole = morviksection (b, a, q{:});
%!     what = sprintf ('trial %d (sums of %d bits, case %d, %s %s)', trial, w, arithmetic, mode, ...
%!                     overflow);
%!     yre = {};  yim = {};
%!     start = 1;
%!     while (start <= rows (x))
%!       len = randi ([2 12]);
%!       if (rows (x) - start + 1 < len + 2)
%!         len = rows (x) - start + 1;  # the last frame, of two samples or more
%!       end
%!       yk = filter (framed, x(start:start + len - 1, :), 'OutputCodes', 'hex');
%!       served = getenv ('MORVIK_SERVED_SECTIONS');
%!       assert (strcmp (served, 'block loop'), '%s: served by "%s"', what, served);
%!       if (iscell (yk))
%!         yre{end+1} = yk{1};  yim{end+1} = yk{2};
%!       else
%!         yre{end+1} = yk;
%!       end
%!       start += len;
%!     end
%!     setenv ('MORVIK_GENERAL_PATH', '1');
%!     y1 = filter (whole, x, 'OutputCodes', 'hex');
%!     setenv ('MORVIK_GENERAL_PATH', '');
%!     if (iscell (y1))
%!       assert (isequal ({vertcat(yre{:}), vertcat(yim{:})}, y1), '%s: y', what);
%!     else
%!       assert (isequal (vertcat (yre{:}), y1), '%s: y', what);
%!     end
%!     assert (isequal (states (framed, 'hex'), states (whole, 'hex')), '%s: states', what);
%!     assertSameRecords (records (framed), records (whole));
%!   end
%!   sos = [1 -0.5 0.25 1 -0.5 0.25; 0.5 0 -0.5 1 0 0.5; 0.25 0.5 0.25 1 0.25 0.125];
%!   qm = quantum.quantizer ('fixed', 'floor', 'saturate', [90 86]);
%!   qs = quantum.quantizer ('fixed', 'floor', 'saturate', [110 104]);
%!   x = rand (50, 1) - 0.5;
%!   for qo = {quantum.quantizer('fixed', 'round', 'saturate', [40 36]), qs}
%!     c = morvikcascade (sos, qc, qc, qc, qm, qs, qs, qo{1});
%!     y = filter (c, x, 'OutputCodes', 'hex');
%!     served = getenv ('MORVIK_SERVED_SECTIONS');
%!     setenv ('MORVIK_GENERAL_PATH', '1');
%!     reset (c);
%!     assert (isequal (filter (c, x, 'OutputCodes', 'hex'), y));
%!     setenv ('MORVIK_GENERAL_PATH', '');
%!     if (wordlength (qo{1}) == 40)
%!       assert (served, 'block loop, block loop, block loop');
%!     else
%!       assert (served, 'block loop, general, general');
%!     end
%!   end
%! unwind_protect_cleanup
%!   unsetenv ('MORVIK_REPORT_PATH');
%!   unsetenv ('MORVIK_GENERAL_PATH');
%! end_unwind_protect
