% Tests of the quantum.quantizer and quantum.unitquantizer classes as objects:
% construction forms and defaults, bad settings, display, deletion and the
% life of the native objects behind them.

%!test
%! % Defaults, positional settings in any order, and name/value pairs.
%! q = quantum.quantizer ();
%! assert ({q.Mode, q.RoundMode, q.OverflowMode, q.Format}, ...
%!         {'fixed', 'floor', 'saturate', [16 15]});
%! forms = {
%!   {'round', [8 4], 'wrap', 'ufixed'}
%!   {'Mode', 'ufixed', 'RoundMode', 'round', 'OverflowMode', 'wrap', 'Format', [8 4]}
%!   {'format', [8; 4], 'ROUNDMODE', 'Round', 'ufixed', 'overflowmode', 'WRAP'}
%! };
%! for k = 1:numel (forms)
%!   q = quantum.quantizer (forms{k}{:});
%!   assert (isequal ({q.Mode, q.RoundMode, q.OverflowMode, q.Format}, ...
%!                    {'ufixed', 'round', 'wrap', [8 4]}), sprintf ('form %d', k));
%! end

%!test
%! % The format each mode ends up with; settings that come later win.
%! cases = {
%!   {'float'},                   [32 8]
%!   {'float', [16 5]},           [16 5]
%!   {'single'},                  [32 8]
%!   {'double', [16 15]},         [64 11]
%!   {'none'},                    []
%!   {'fixed', [8 4], [12 3]},    [12 3]
%!   {'fixed', [10 -3]},          [10 -3]
%!   {'ufixed', [4 9]},           [4 9]
%! };
%! for k = 1:rows (cases)
%!   q = quantum.quantizer (cases{k, 1}{:});
%!   assert (isequal (q.Format, cases{k, 2}), sprintf ('case %d', k));
%! end
%! q = quantum.quantizer ('float', 'Mode', 'fixed', 'ceil', 'RoundMode', 'fix');
%! assert ({q.Mode, q.RoundMode}, {'fixed', 'fix'});

%!test
%! q = quantum.unitquantizer ('round', [16 15]);
%! assert (isa (q, 'quantum.quantizer'));
%! assert ({class(q), q.Mode, q.RoundMode, q.Format}, ...
%!         {'quantum.unitquantizer', 'fixed', 'round', [16 15]});

%!test
%! % The float modes overflow as IEEE 754 does unless told otherwise.
%! for mode = {'float', 'single', 'double'}
%!   assert (quantum.quantizer (mode{1}).OverflowMode, 'wrap');
%! end
%! assert (quantum.quantizer ('none').OverflowMode, 'saturate');
%! assert (quantum.quantizer ('float', 'saturate').OverflowMode, 'saturate');

%!test
%! % Only public methods are listed.
%! listed = methods (quantum.unitquantizer ());
%! assert (! any (strcmp (listed, 'isUnitVariant')));
%! assert (all (ismember ({'quantize', 'num2hex', 'maxlog', 'set', 'range'}, listed)));

%!error <unknown setting 'fixd'> quantum.quantizer ('fixd')
%!error <unknown setting 'Bogus'> quantum.quantizer ('Bogus', 1)
%!error <argument 1 \(a setting\) must be a name or a numeric format, got a 1-by-1 cell> quantum.quantizer ({'fixed'})
%!error <argument 2 \(a setting\) must be a name or a numeric format, got a 1-by-1 logical> quantum.quantizer ('fixed', true)
%!error <option 'Format' needs a value \(argument 2 is the last\)> quantum.quantizer ('round', 'format')
%!error <the value of 'Mode' must be a name, got a 1-by-1 double> quantum.quantizer ('Mode', 3)
%!error <the value of 'Format' must be numeric, got a 1-by-4 char> quantum.quantizer ('Format', 'wide')
%!error <quantum.quantizer: .*mode.*'fixd'> quantum.quantizer ('Mode', 'fixd')
%!error <quantum.quantizer: .*round mode.*'up'> quantum.quantizer ('RoundMode', 'up')
%!error <quantum.quantizer: .*overflow mode.*'clip'> quantum.quantizer ('OverflowMode', 'clip')
%!error <quantum.quantizer: .*format> quantum.quantizer ([16 15 1])
%!error <quantum.quantizer: .*format> quantum.quantizer (16)
%!error <quantum.quantizer: .*fractionlength.*whole.* 15.5> quantum.quantizer ([16 15.5])
%!error <quantum.quantizer: .*whole> quantum.quantizer ([NaN 15])
%!error <quantum.quantizer: .*wordlength.* -16> quantum.quantizer ([-16 15])
%!error <quantum.quantizer: .*wordlength.* 0> quantum.quantizer ('ufixed', [0 0])
%!error <quantum.quantizer: .*fraction bit> quantum.quantizer ('float', [8 7])
%!error <quantum.quantizer: .*exponentlength.* -2> quantum.quantizer ('float', [8 -2])

%!test
%! % Float formats whose range a double cannot hold are refused; the widest
%! % accepted ones keep a double's range.
%! for format = {[64 12], [80 15], [65 11], [200 30]}
%!   f = format{1};
%!   try
%!     quantum.quantizer ('float', f);
%!     error ('accepted float [%d %d]', f);
%!   catch err
%!     assert (err.identifier, 'quantum:badSetting');
%!     assert (err.message, sprintf (['quantum.quantizer: a double could not hold the range of float [%d %d]: ' ...
%!             'exponentlength must be at most 11, and wordlength at most 64 with exponentlength 11'], f));
%!   end
%! end
%! assert (realmax (quantum.quantizer ('float', [64 11])), realmax);
%! assert (realmin (quantum.quantizer ('float', [300 10])), 2^-510);
%!error <quantum.quantizer: a format must be real> quantum.quantizer ([16 15i])
%!error <quantum.unitquantizer: unknown setting 'x'> quantum.unitquantizer ('x')

%!test
%! q = quantum.quantizer ('fixed', 'round', 'saturate', [16 15]);
%! quantize (q, [0.25 2]);
%! text = evalc ('disp (q)');
%! assert (! isempty (strfind (text, 'quantum.quantizer: fixed, round, saturate, [16 15]')), text);
%! assert (! isempty (regexp (text, '1 overflows, 0 underflows, 2 operations')), text);
%! text = evalc ('disp (quantum.unitquantizer (''none''))');
%! assert (! isempty (strfind (text, 'quantum.unitquantizer: none, floor, saturate')), text);

%!test
%! % Deleting destroys the native object, once; a deleted quantizer is refused.
%! live = __quantum_bridge__ ('count');
%! q = quantum.quantizer ();
%! assert (__quantum_bridge__ ('count'), live + 1);
%! delete (q);
%! assert (__quantum_bridge__ ('count'), live);
%! delete (q);
%! assert (__quantum_bridge__ ('count'), live);
%! assert (! isempty (strfind (evalc ('disp (q)'), 'deleted')));
%! fail ('quantize (q, 1)', 'no longer valid');
%! fail ('noverflows (q)', 'no longer valid');

%!test
%! % Objects going out of scope release their native objects.
%! live = __quantum_bridge__ ('count');
%! makeSome = @() {quantum.quantizer(), quantum.unitquantizer()};
%! kept = makeSome ();
%! assert (__quantum_bridge__ ('count'), live + 2);
%! clear kept
%! assert (__quantum_bridge__ ('count'), live);

%!test
%! % The registry outlives the bridge module: after 'clear mex', and after
%! % the module is really unloaded, a quantizer made before still works.
%! q = quantum.quantizer ('fixed', 'round', 'saturate', [8 4]);
%! quantize (q, 0.3);
%! clear mex
%! assert (quantize (q, 0.3), 5 / 16);
%! clear __quantum_bridge__
%! if (exist ('/proc/self/maps', 'file'))
%!   assert (isempty (strfind (fileread ('/proc/self/maps'), '__quantum_bridge__.mex')));
%! end
%! assert (quantize (q, [0.3 9]), [5 127] / 16);
%! assert ([noperations(q) noverflows(q)], [4 1]);
%! delete (q);

%!test
%! % Clearing everything, classes included, destroys the native objects and
%! % leaves a working bridge behind.
%! code = ['q = quantum.quantizer (); u = quantum.unitquantizer (); ' ...
%!         'clear all; clear classes; ' ...
%!         'q = quantum.quantizer (''round'', [8 4]); ' ...
%!         'printf (''%d %d'', __quantum_bridge__ (''count''), quantize (q, 0.3) * 16); ' ...
%!         'clear mex; delete (q); delete (q); clear all'];
%! [status, out] = system (sprintf ('%s --norc --quiet --no-window-system --eval "addpath (''%s''); %s"', ...
%!                                  fullfile (OCTAVE_HOME, 'bin', 'octave-cli'), ...
%!                                  fileparts (which ('__quantum_bridge__')), code));
%! assert (status, 0, out);
%! assert (strtrim (out), '1 5');

%!test
%! % The bridge refuses ids that name no live quantizer, and bad calls.
%! for id = {0, -1, 1.5, NaN, Inf, 2^60, 1e6}
%!   assert (! __quantum_bridge__ ('exists', id{1}));
%!   fail ('__quantum_bridge__ (''eps'', id{1})', 'no longer valid');
%!   __quantum_bridge__ ('destroy', id{1});
%! end
%! fail ('__quantum_bridge__ (''eps'', ''1'')', 'real double scalar');
%! fail ('__quantum_bridge__ (''explode'')', 'unknown command');
%! fail ('__quantum_bridge__ ()', 'command');
%! fail ('__quantum_bridge__ (''eps'')', 'takes 1 argument');

%!test
%! % Methods named like functions on Octave's path show their own help.
%! for name = {'quantum.quantizer.range', 'quantum.quantizer.delete', ...
%!             'quantum.unitquantizer.range', 'quantum.unitquantizer.delete', ...
%!             'quantum.quantizer.set', 'quantum.quantizer.num2hex'}
%!   [text, format] = get_help_text (name{1});
%!   assert (strcmp (format, 'texinfo'), name{1});
%!   assert (! isempty (strfind (text, '(@var{q}')), '%s: %s', name{1}, text);
%! end
%! text = help ('quantum.quantizer.range');
%! assert (! isempty (strfind (text, 'finite ends')), text);
