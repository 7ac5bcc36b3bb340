% Differential test of the grid loop that quantizes a filter object's stage
% outputs: the same random cascade calls run with every path forced to the
% reference (MORVIK_GENERAL_PATH=1) and without, and the outputs, the
% states, every record of every stage and every quantizer's counts and
% range log must agree bit for bit. The output quantizers draw fixed and
% ufixed formats of 1 to 53 bits with fraction lengths from -8 to 60, every
% round and overflow mode; the inputs are real or complex, with zeros of
% both signs and values far beyond the formats' ranges. Some calls have an
% output quantizer the grid loop does not take (a float format, a fraction
% length beyond 900) or a NaN or an infinity among the inputs.
%
% Every call also asserts what quantized each stage's outputs, as the
% module reports it in MORVIK_SERVED_PATH when MORVIK_REPORT_PATH is 1: the
% forced run "numbers" for every stage, the other "grid" wherever the grid
% loop covers the call.

%!function q = outputQuantizer (kind)
%!  roundModes = {'floor', 'ceil', 'fix', 'round', 'nearest', 'convergent'};
%!  overflowModes = {'saturate', 'wrap'};
%!  r = roundModes{randi(6)};
%!  o = overflowModes{randi(2)};
%!  switch (kind)
%!    case 'float'
%!      q = quantum.quantizer ('float', r, [24 8]);
%!    case 'far'
%!      q = quantum.quantizer ('fixed', r, o, [20 950]);
%!    otherwise
%!      modes = {'fixed', 'ufixed'};
%!      q = quantum.quantizer (modes{randi(2)}, r, o, [randi(53), randi([-8 60])]);
%!  end
%!endfunction

%!function [c, q] = makeCascade (L, sos, kinds)
%!  % Fresh quantizers every time: counts and logs at zero.
%!  qc = quantum.quantizer ('fixed', 'round', 'saturate', [16 14]);
%!  q = {qc};
%!  sets = cell (1, 6);
%!  outs = cell (1, L);
%!  for k = 1:L
%!    qm = quantum.quantizer ('fixed', 'round', 'saturate', [20 16]);
%!    qs = quantum.quantizer ('fixed', 'floor', 'wrap', [36 28]);
%!    sets{1}{k} = qc;  sets{2}{k} = qc;  sets{3}{k} = qc;
%!    sets{4}{k} = qm;  sets{5}{k} = qs;  sets{6}{k} = qs;
%!    outs{k} = kinds{k};
%!    q = [q, {qm, qs, outs{k}}];
%!  end
%!  c = morvikcascade (sos, sets{:}, outs);
%!endfunction

%!function h = bits (v)
%!  if (iscell (v))
%!    h = cellfun (@bits, v, 'UniformOutput', false);
%!  elseif (ischar (v))
%!    h = v;
%!  else
%!    h = {iscomplex(v), size(v), num2hex(real (v(:))), num2hex(imag (v(:)))};
%!  end
%!endfunction

%!function r = recordBits (c)
%!  r = records (c);
%!  for k = 1:numel (r)
%!    for f = fieldnames (r)'
%!      if (! isempty (r(k).(f{1})))
%!        r(k).(f{1}).minlog = num2hex (r(k).(f{1}).minlog);
%!        r(k).(f{1}).maxlog = num2hex (r(k).(f{1}).maxlog);
%!      end
%!    end
%!  end
%!endfunction

%!function [y, z, r, counts, served] = runPath (general, L, sos, settings, x)
%!  setenv ('MORVIK_GENERAL_PATH', general);
%!  setenv ('MORVIK_SERVED_PATH', 'not set');
%!  outs = cellfun (@(s) quantum.quantizer (s{:}), settings, 'UniformOutput', false);
%!  [c, q] = makeCascade (L, sos, outs);
%!  y = bits (filter (c, x));
%!  served = getenv ('MORVIK_SERVED_PATH');
%!  y2 = bits (filter (c, flipud (x)));   # a second call, from the states left
%!  y = {y, y2};
%!  z = bits (states (c, 'hex'));
%!  r = recordBits (c);
%!  counts = cellfun (@(p) {[noverflows(p) nunderflows(p) noperations(p)], ...
%!                          num2hex([minlog(p) maxlog(p)])}, q, 'UniformOutput', false);
%!endfunction

%!function s = settingsOf (q)
%!  s = {q.Mode, q.RoundMode, q.OverflowMode, q.Format};
%!  if (strcmp (q.Mode, 'float'))
%!    s = {q.Mode, q.RoundMode, q.Format};
%!  end
%!endfunction

%!test
%! rand ('state', 7);  randn ('state', 7);
%! setenv ('MORVIK_REPORT_PATH', '1');
%! unwind_protect
%!   for trial = 1:120
%!     L = randi (3);
%!     sos = [0.25 * (2 * rand(L, 3) - 1), ones(L, 1), 0.5 * (2 * rand(L, 2) - 1)];
%!     kinds = repmat ({'grid'}, 1, L);
%!     special = randi (8);
%!     if (special == 1)
%!       kinds{randi(L)} = 'float';
%!     elseif (special == 2)
%!       kinds{randi(L)} = 'far';
%!     end
%!     settings = cellfun (@(k) settingsOf (outputQuantizer (k)), kinds, 'UniformOutput', false);
%!     n = randi ([2 70]);
%!     x = (2 * rand (n, randi (2)) - 1) .* 2 .^ randi ([-12 4], n, 1);
%!     x(rand (size (x)) < 0.1) = 0;
%!     x(rand (size (x)) < 0.05) = -0;
%!     if (rand () < 0.3)
%!       x = complex (x, (2 * rand (size (x)) - 1));
%!     end
%!     nonfinite = special == 3;
%!     if (nonfinite)
%!       x(randi (numel (x))) = [NaN, Inf, -Inf](randi (3));
%!     end
%!     [y1, z1, r1, c1, forced] = runPath ('1', L, sos, settings, x);
%!     [y2, z2, r2, c2, served] = runPath ('', L, sos, settings, x);
%!     what = sprintf ('trial %d (%s)', trial, strjoin (kinds, ', '));
%!     assert (isequal (y1, y2), ['outputs differ: ' what]);
%!     assert (isequal (z1, z2), ['states differ: ' what]);
%!     assert (isequal (r1, r2), ['records differ: ' what]);
%!     assert (isequal (c1, c2), ['quantizer counts or logs differ: ' what]);
%!     assert (strcmp (forced, strjoin (repmat ({'numbers'}, 1, L), ' ')), ['forced: ' forced ', ' what]);
%!     if (! nonfinite)
%!       expected = regexprep (strjoin (kinds, ' '), 'float|far', 'numbers');
%!       assert (strcmp (served, expected), ['served: ' served ', ' what]);
%!     end
%!   end
%! unwind_protect_cleanup
%!   setenv ('MORVIK_GENERAL_PATH', '');
%!   setenv ('MORVIK_REPORT_PATH', '');
%! end_unwind_protect
