% How the methods of the quantizer classes are called: get beside set, the
% calls that go wrong (each message names the argument by position and
% role, what was expected and what was given), and the class's tests and
% demos run by its file.

%!test
%! % get mirrors set: every setting, one by its name (any case), or several.
%! q = quantum.unitquantizer ('fixed', 'round', 'wrap', [8 6]);
%! assert (get (q), struct ('Mode', 'fixed', 'RoundMode', 'round', ...
%!                          'OverflowMode', 'wrap', 'Format', [8 6]));
%! assert (get (q, 'roundmode'), 'round');
%! assert (get (q, {'Mode'; 'FORMAT'}), {'fixed'; [8 6]});
%! set (q, 'Format', [12 11]);
%! assert (get (q, 'Format'), q.Format);

%!test
%! % Each bad call and the message it gets, whole.
%! q = quantum.quantizer ('fixed', [12 8]);
%! cases = {
%!   'quantize ([0.5 1], q)',      'quantum:badArgument', 'quantum.quantizer: quantize: argument 1 (q, the quantizer) must be a quantum.quantizer, got a 1-by-2 double; the call is quantize (q, x)'
%!   'quantize (q)',               'quantum:badArgument', 'quantum.quantizer: quantize: argument 2 (x, the values to quantize) is missing; the call is quantize (q, x)'
%!   'num2hex (q)',                'quantum:badArgument', 'quantum.quantizer: num2hex: argument 2 (x, the values to export) is missing; the call is num2hex (q, x)'
%!   'num2hex (0.5, q)',           'quantum:badArgument', 'quantum.quantizer: num2hex: argument 1 (q, the quantizer) must be a quantum.quantizer, got a 1-by-1 double; the call is num2hex (q, x)'
%!   'num2hex (q, single (0.5))',  'quantum:badArgument', 'quantum.quantizer: num2hex: argument 2 (x, the values to export) must be a full real double array, got a 1-by-1 single'
%!   'num2int (q, int8 ([1 2]))',  'quantum:badArgument', 'quantum.quantizer: num2int: argument 2 (x, the values to export) must be a full real double array, got a 1-by-2 int8'
%!   'num2bin (q, true)',          'quantum:badArgument', 'quantum.quantizer: num2bin: argument 2 (x, the values to export) must be a full real double array, got a 1-by-1 logical'
%!   'num2hex (q, [0.5 1i])',      'quantum:badArgument', 'quantum.quantizer: num2hex: argument 2 (x, the values to export) must be a full real double array, got a 1-by-2 complex double; export the real and imaginary parts apart: num2hex (q, real (x)), num2hex (q, imag (x))'
%!   'int2num (q, true)',          'quantum:badArgument', 'quantum.quantizer: int2num: argument 2 (k, the integer codes) must be a real full numeric array, got a 1-by-1 logical'
%!   'int2num (q)',                'quantum:badArgument', 'quantum.quantizer: int2num: argument 2 (k, the integer codes) is missing; the call is int2num (q, k)'
%!   'hex2num (q, {''180'', ''18''})', 'quantum:badCode', 'quantum.quantizer: hex2num: each code must hold exactly 3 hex digits for a word of 12 bits, not 2 (element 2 of h, argument 2)'
%!   'hex2num (q, 384)',           'quantum:badArgument', 'quantum.quantizer: hex2num: argument 2 (h, the hex codes) must be a char matrix with one code a row, or a cell array of strings, got a 1-by-1 double'
%!   'bin2num (''0101'', q)',      'quantum:badArgument', 'quantum.quantizer: bin2num: argument 1 (q, the quantizer) must be a quantum.quantizer, got a 1-by-4 char; the call is bin2num (q, s)'
%!   'get (q, ''Colour'')',        'quantum:badSetting',  'quantum.quantizer: get: argument 2 (the setting''s name) must be Mode, RoundMode, OverflowMode or Format, got ''Colour'''
%!   'get (q, 3)',                 'quantum:badSetting',  'quantum.quantizer: get: argument 2 (the setting''s name) must be Mode, RoundMode, OverflowMode or Format, got a 1-by-1 double'
%!   'set (8, q)',                 'quantum:badArgument', 'quantum.quantizer: set: argument 1 (q, the quantizer) must be a quantum.quantizer, got a 1-by-1 double; the call is set (q, name, value, ...)'
%!   'set (q, 3, ''fixed'')',      'quantum:badSetting',  'quantum.quantizer: a setting''s name must be Mode, RoundMode, OverflowMode or Format, got a 1-by-1 double'
%!   'quantum.unitquantizer (''fixed'', {8})', 'quantum:badSetting', 'quantum.unitquantizer: argument 2 (a setting) must be a name or a numeric format, got a 1-by-1 cell'
%! };
%! for c = 1:rows (cases)
%!   [call, identifier, message] = cases{c, :};
%!   try
%!     eval ([call ';']);
%!     error ('accepted: %s', call);
%!   catch err
%!     assert ({err.identifier, err.message}, {identifier, message}, call);
%!   end
%! end

%!test
%! % A deleted quantizer reaches the bridge, which refuses it, whatever the
%! % method; a bad argument is still named first.
%! q = quantum.quantizer ('fixed', [12 8]);
%! id = q.id;
%! delete (q);
%! gone = sprintf ('quantum.quantizer: this quantizer object is no longer valid (no quantizer has id %d)', id);
%! calls = {'quantize (q, 1)', 'quantize (q, [1 2i])', 'num2hex (q, 0.5)', 'num2int (q, 0.5)', ...
%!          'num2bin (q, 0.5)', 'int2num (q, 3)', 'hex2num (q, ''080'')', 'hex2num (q, {''080''})', ...
%!          'bin2num (q, ''000010000000'')', 'eps (q)', 'range (q)', 'realmax (q)', ...
%!          'realmin (q)', 'wordlength (q)', 'fractionlength (q)', 'exponentlength (q)', ...
%!          'noverflows (q)', 'nunderflows (q)', 'noperations (q)', 'maxlog (q)', ...
%!          'minlog (q)', 'reset (q)', 'q.Mode', 'q.Format', 'get (q, ''RoundMode'')', ...
%!          'set (q, ''RoundMode'', ''round'')', 'q.OverflowMode = ''wrap'''};
%! cases = [calls', repmat({'quantum:invalidQuantizer', gone}, numel (calls), 1)];
%! cases(end + 1, :) = {'quantize (q, single (1))', 'quantum:badArgument', 'quantum.quantizer: quantize: argument 2 (x, the values to quantize) must be a full double array, got a 1-by-1 single'};
%! cases(end + 1, :) = {'num2hex (q, 1i)', 'quantum:badArgument', 'quantum.quantizer: num2hex: argument 2 (x, the values to export) must be a full real double array, got a 1-by-1 complex double; export the real and imaginary parts apart: num2hex (q, real (x)), num2hex (q, imag (x))'};
%! cases(end + 1, :) = {'int2num (q)', 'quantum:badArgument', 'quantum.quantizer: int2num: argument 2 (k, the integer codes) is missing; the call is int2num (q, k)'};
%! for c = 1:rows (cases)
%!   [call, identifier, message] = cases{c, :};
%!   try
%!     eval ([call ';']);
%!     error ('accepted: %s', call);
%!   catch err
%!     assert ({err.identifier, err.message}, {identifier, message}, call);
%!   end
%! end

%!test
%! % Octave's test and demo find the class by its file (not by its dotted
%! % name), as the class's help says.
%! [passed, total] = test ('+quantum/quantizer', 'quiet');
%! assert (total > 0 && passed == total);
%! [code, where] = test ('+quantum/quantizer', 'grabdemo');
%! assert (numel (where) > 1 && ! isempty (strfind (code, 'quantize')));
%! assert (! isempty (strfind (help ('quantum.quantizer'), 'test +quantum/quantizer')));
