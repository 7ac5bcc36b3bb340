% Tests of changing a quantizer's settings after construction: property
% assignment and set (q, name, value, ...), what the new native object does,
% the format a change of mode leaves, and the refusals.

%!function s = settingsOf (q)
%!  s = {q.Mode, q.RoundMode, q.OverflowMode, q.Format};
%!endfunction

%!test
%! % After a change q quantizes as a quantizer made with the new settings,
%! % under the same id, and every handle to it sees the change: copies, and
%! % morvik in every role.
%! live = __quantum_bridge__ ('count');
%! q = quantum.quantizer ('fixed', 'floor', 'saturate', [8 4]);
%! id = q.id;
%! x = [-9 -0.03 0.03 0.5 1.97 7.97 100];
%! quantize (q, x);
%! alias = q;
%! alias.RoundMode = 'nearest';
%! set (q, 'OverflowMode', 'wrap', 'Format', [6 3]);
%! fresh = quantum.quantizer ('fixed', 'nearest', 'wrap', [6 3]);
%! assert (settingsOf (q), settingsOf (fresh));
%! assert (q.id, id);
%! assert ([noperations(q), noverflows(q), maxlog(q)], [0 0 -Inf]);
%! assert (num2hex (quantum.quantizer ('double'), quantize (q, x)), ...
%!         num2hex (quantum.quantizer ('double'), quantize (fresh, x)));
%! assert (__quantum_bridge__ ('count'), live + 2);   % the old object is gone
%! b = [0.5 0.25];  a = [1 -0.375];  xs = [1; -2; 3.5; 0.75];
%! qc = quantum.quantizer ('fixed', [16 8]);
%! for role = 4:6
%!   args = {qc, qc, qc, qc, qc, qc};
%!   argsFresh = args;
%!   args{role} = q;
%!   argsFresh{role} = fresh;
%!   assert (morvik (b, a, xs, [0; 0], args{:}), morvik (b, a, xs, [0; 0], argsFresh{:}));
%! end

%!test
%! % The settings each change leaves: the format is kept between fixed and
%! % ufixed, other changes of mode take the new mode's default format; the
%! % round and overflow modes are kept. Names are case-insensitive.
%! cases = {
%!   % constructed with,                  set,                              settings after
%!   {'fixed', 'round', [8 4]},            {'Mode', 'ufixed'},               {'ufixed', 'round', 'saturate', [8 4]}
%!   {'ufixed', [8 4]},                    {'mode', 'FIXED'},                {'fixed', 'floor', 'saturate', [8 4]}
%!   {'fixed', 'ceil', 'wrap', [8 4]},     {'Mode', 'float'},                {'float', 'ceil', 'wrap', [32 8]}
%!   {'fixed', [8 4]},                     {'Mode', 'float', 'Format', [16 5]}, {'float', 'floor', 'saturate', [16 5]}
%!   {'float', [16 5]},                    {'Mode', 'fixed'},                {'fixed', 'floor', 'wrap', [16 15]}
%!   {'float', [16 5]},                    {'Mode', 'double'},               {'double', 'floor', 'wrap', [64 11]}
%!   {'double'},                           {'Mode', 'float'},                {'float', 'floor', 'wrap', [32 8]}
%!   {'single'},                           {'Mode', 'none'},                 {'none', 'floor', 'wrap', []}
%!   {'none'},                             {'Mode', 'ufixed'},               {'ufixed', 'floor', 'saturate', [16 15]}
%!   {'float', [16 5]},                    {'Format', [12 4]},               {'float', 'floor', 'wrap', [12 4]}
%!   {'single'},                           {'Mode', 'single', 'Format', [32 8]}, {'single', 'floor', 'wrap', [32 8]}
%!   {'fixed', [8 4]},                     {'Format', [8 4], 'Format', [9 2]}, {'fixed', 'floor', 'saturate', [9 2]}
%! };
%! for c = 1:rows (cases)
%!   q = quantum.quantizer (cases{c, 1}{:});
%!   set (q, cases{c, 2}{:});
%!   assert (isequal (settingsOf (q), cases{c, 3}), 'case %d', c);
%! end
%! q = quantum.quantizer ('fixed', [8 4]);
%! q.Mode = 'float';
%! q.Format = [10 4];
%! q.OverflowMode = 'saturate';
%! assert (settingsOf (q), {'float', 'floor', 'saturate', [10 4]});

%!test
%! % A mode and a format in one call take effect together, whichever comes
%! % first: 'float' with [12 4] from every mode, the round and overflow
%! % modes kept; single and double refuse any format but their own in
%! % either order, and the quantizer stays as it was.
%! starts = {{'fixed', 'round', [8 4]}, {'ufixed', 'ceil', 'wrap', [8 4]}, {'float', [16 5]}, ...
%!           {'single', 'nearest'}, {'double'}, {'none', 'fix'}};
%! x = [-3.3 -0.01 0.3 1.7 250 1e6];
%! hexOf = quantum.quantizer ('double');
%! for s = 1:numel (starts)
%!   formatFirst = quantum.quantizer (starts{s}{:});
%!   modeFirst = quantum.quantizer (starts{s}{:});
%!   kept = settingsOf (formatFirst)(2:3);
%!   set (formatFirst, 'Format', [12 4], 'Mode', 'float');
%!   set (modeFirst, 'Mode', 'float', 'Format', [12 4]);
%!   fresh = quantum.quantizer ('float', kept{:}, [12 4]);
%!   assert (isequal (settingsOf (formatFirst), settingsOf (modeFirst), settingsOf (fresh)), ...
%!           'start %d', s);
%!   assert (num2hex (hexOf, quantize (formatFirst, x)), num2hex (hexOf, quantize (fresh, x)));
%!   for own = {'single', '\[32 8\]'; 'double', '\[64 11\]'}'
%!     for pairs = {{'Format', [12 4], 'Mode', own{1}}, {'Mode', own{1}, 'Format', [12 4]}}
%!       q = quantum.quantizer (starts{s}{:});
%!       before = settingsOf (q);
%!       try
%!         set (q, pairs{1}{:});
%!         error ('start %d, %s: no error', s, own{1});
%!       catch err
%!         assert (err.identifier, 'quantum:badSetting');
%!         assert (! isempty (regexp (err.message, ['a ' own{1} ' quantizer has the format ' own{2}], ...
%!                                    'once')), err.message);
%!       end
%!       assert (isequal (settingsOf (q), before), 'start %d, %s: changed', s, own{1});
%!     end
%!   end
%! end

%!test
%! % A unit quantizer stays one.
%! u = quantum.unitquantizer ('fixed', [16 15]);
%! u.Format = [8 7];
%! assert (class (u), 'quantum.unitquantizer');
%! assert (quantize (u, 1 - 2^-9), 1);

%!test
%! % A refused change says why and leaves the quantizer as it was, counts
%! % and log included; no pair of the call takes effect.
%! q = quantum.quantizer ('fixed', 'round', 'saturate', [8 4]);
%! cases = {
%!   {'RoundMode', 'nearst'},                 'unknown round mode ''nearst''; expected one of'
%!   {'Mode', 'fixd'},                        'unknown mode ''fixd'''
%!   {'OverflowMode', 'clip'},                'unknown overflow mode ''clip'''
%!   {'Format', [8 4 1]},                     'format of a fixed quantizer must be'
%!   {'Format', [0 0]},                       'wordlength must be a whole number'
%!   {'Mode', 'float', 'Format', [8 7]},      'fraction bit'
%!   {'RoundMode', 'nearest', 'Format', 16},  'format of a fixed quantizer'
%!   {'Format', 'wide'},                      'the value of ''Format'' must be numeric'
%!   {'Mode', 3},                             'the value of ''Mode'' must be a name'
%!   {'RoundMode', char(200)},                'the value of ''RoundMode'' must be a name of printable ASCII characters, not char\(200\)$'
%!   {char([82 200]), 'round'},               'unknown setting char\(\[82 200\]\)'
%!   {'Format', [16 15i]},                    'a format must be real'
%!   {'Colour', 'red'},                       'unknown setting ''Colour'''
%!   {'id', 3},                               'unknown setting ''id'''
%!   {'RoundMode'},                           'set takes name/value pairs'
%!   {},                                      'set takes name/value pairs'
%!   {'Mode', 'single', 'Format', [16 5]},    'a single quantizer has the format \[32 8\]'
%! };
%! for c = 1:rows (cases)
%!   quantize (q, [0.3 100]);
%!   before = {settingsOf(q), noperations(q), noverflows(q), maxlog(q)};
%!   try
%!     set (q, cases{c, 1}{:});
%!     error ('case %d did not fail', c);
%!   catch err
%!     assert (strcmp (err.identifier, 'quantum:badSetting'), 'case %d: %s', c, err.identifier);
%!     assert (! isempty (regexp (err.message, ['^quantum.quantizer: .*' cases{c, 2}], 'once')), ...
%!             'case %d: %s', c, err.message);
%!   end
%!   assert (isequal ({settingsOf(q), noperations(q), noverflows(q), maxlog(q)}, before), ...
%!           'case %d changed the quantizer', c);
%! end
%! fail ('q.RoundMode = ''up''', 'unknown round mode ''up''');
%! fail ('q.Format = [32 8 0]', 'format of a fixed quantizer');
%! s = quantum.quantizer ('double');
%! fail ('s.Format = [16 5]', 'a double quantizer has the format \[64 11\]');

%!test
%! % The id stays read-only; a deleted quantizer cannot be changed.
%! q = quantum.quantizer ();
%! fail ('q.id = 1', 'id');
%! delete (q);
%! fail ('q.RoundMode = ''round''', 'no longer valid');
