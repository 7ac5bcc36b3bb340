% Tests of the code export and import methods of quantum.quantizer (num2int,
% int2num, num2hex, hex2num, num2bin, bin2num): round trips for every mode
% and word lengths 1 to 64, and beyond 64 for hex and binary, against codes
% built here from integer fields; and the refusals.

%!function s = bitsOf (pattern, w)
%!  % The w-bit binary string of a uint64 pattern, most significant bit first.
%!  s = char ('0' + double (bitget (pattern, w:-1:1)));
%!endfunction

%!function h = hexOf (bits)
%!  % Hex digits of a binary string, zero-extended on the left to whole digits.
%!  bits = [repmat('0', 1, mod (-numel (bits), 4)), bits];
%!  digits = '0123456789abcdef';
%!  h = digits(1 + bin2dec (reshape (bits, 4, []).'))(:).';
%!endfunction

%!function checkRoundTrip (q, x, codes, patterns, what)
%!  % x (a column of values), their integer codes and their uint64 patterns.
%!  w = wordlength (q);
%!  bins = cell2mat (arrayfun (@(p) bitsOf (p, w), patterns, 'UniformOutput', false));
%!  hexes = cell2mat (cellfun (@hexOf, cellstr (bins), 'UniformOutput', false));
%!  k = num2int (q, x);
%!  assert (strcmp (class (k), class (codes)), '%s: codes of class %s', what, class (k));
%!  assert (isequal (k, codes), '%s: num2int', what);
%!  assertSameBits (int2num (q, codes), x, [what ': int2num']);
%!  assert (isequal (num2hex (q, x), hexes), '%s: num2hex', what);
%!  assertSameBits (hex2num (q, hexes), x, [what ': hex2num']);
%!  assertSameBits (hex2num (q, upper (hexes)), x, [what ': hex2num of upper case']);
%!  assert (isequal (num2bin (q, x), bins), '%s: num2bin', what);
%!  assertSameBits (bin2num (q, bins), x, [what ': bin2num']);
%!  assertSameBits (hex2num (q, cellstr (hexes).'), x, [what ': hex2num of a cell row']);
%!  assertSameBits (bin2num (q, cellstr (bins)), x, [what ': bin2num of a cell column']);
%!endfunction

%!function c = codeClass (k, w, signed)
%!  % Codes as num2int returns them: double up to 53 bits, else int64/uint64.
%!  if (w <= 53)
%!    c = double (k);
%!  elseif (signed)
%!    c = int64 (k);
%!  else
%!    c = uint64 (k);
%!  end
%!endfunction

%!test
%! % fixed and ufixed, every word length 1..64, two fraction lengths each.
%! % Above 53 bits the codes are m * 2^s (m of 53 bits), so that their values
%! % are doubles.
%! rand ('seed', 11);
%! for w = 1:64
%!   for signed = [true false]
%!     if (signed)
%!       low = -2^(w-1);  high = 2^(w-1) - 1;  mode = 'fixed';
%!     else
%!       low = 0;  high = 2^w - 1;  mode = 'ufixed';
%!     end
%!     if (w <= 53)
%!       k = int64 ([low; high; 0; min(1, high); low + floor(rand (12, 1) * 2^w)]);
%!       if (signed)
%!         k(end+1) = -1;
%!       end
%!     else
%!       s = w - 53;
%!       m = randi ([0 2^52-1], 12, 1);
%!       sgn = ones (12, 1);
%!       if (signed)
%!         sgn = 1 - 2 * (rand (12, 1) < 0.5);
%!       else
%!         m += 2^52 * (rand (12, 1) < 0.5);   % the top bit too
%!       end
%!       k = int64 (sgn) .* bitshift (int64 (m), s);
%!       if (signed)
%!         k = [int64(-2^(w-1)); k; -1; 1];
%!       else
%!         k = [0; 1; k];
%!       end
%!     end
%!     if (signed)
%!       patterns = typecast (k, 'uint64');
%!     else
%!       patterns = uint64 (k);
%!       if (w > 53)
%!         patterns(end+1) = bitshift (uint64 (2^53 - 1), w - 53);   % the highest double
%!         k(end+1) = 0;   % placeholder, replaced below
%!       end
%!     end
%!     for f = [w-1, mod(7*w, 20) - 5]
%!       q = quantum.quantizer (mode, [w f]);
%!       if (! signed && w > 53)
%!         codes = codeClass (patterns, w, false);
%!         x = double (patterns) * 2^-f;
%!       else
%!         codes = codeClass (k, w, signed);
%!         x = double (k) * 2^-f;
%!       end
%!       checkRoundTrip (q, x, codes, patterns, sprintf ('%s [%d %d]', mode, w, f));
%!     end
%!   end
%! end

%!test
%! % float [w e], every word length 4..64 (the shortest float format has 4
%! % bits), codes built from random sign, exponent and fraction fields:
%! % normals, subnormals, zeros and infinities.
%! rand ('seed', 12);
%! for w = 4:64
%!   e = min (11, max ([2, w - 53, floor(w / 4)]));
%!   m = w - e - 1;
%!   bias = 2^(e-1) - 1;
%!   n = 16;
%!   sgn = double (rand (n, 1) < 0.5);
%!   biased = randi ([0 2^e-2], n, 1);
%!   biased(1:3) = [0; 0; 2^e - 1];   % a subnormal or zero, and an infinity
%!   frac = randi ([0 2^m-1], n, 1);
%!   frac(2:3) = 0;
%!   x = zeros (n, 1);
%!   normal = biased > 0;
%!   x(normal) = (2^m + frac(normal)) .* 2 .^ (biased(normal) - bias - m);
%!   x(! normal) = frac(! normal) * 2^(1 - bias - m);
%!   x(biased == 2^e - 1) = Inf;
%!   x(sgn == 1) = -x(sgn == 1);
%!   patterns = bitor (bitor (bitshift (uint64 (sgn), w - 1), ...
%!                            bitshift (uint64 (biased), m)), uint64 (frac));
%!   q = quantum.quantizer ('float', [w e]);
%!   checkRoundTrip (q, x, codeClass (patterns, w, false), patterns, ...
%!                   sprintf ('float [%d %d]', w, e));
%! end

%!test
%! % single and double against the bits Octave stores, NaN included.
%! x = [1; -2.5; 0; -0; Inf; -Inf; NaN; -NaN; 1e-40; pi; double(realmax ('single'))];
%! xs = double (single (x));
%! qs = quantum.quantizer ('single');
%! assert (num2int (qs, xs), double (typecast (single (xs), 'uint32')));
%! assert (num2hex (qs, xs), num2hex (single (xs)));
%! assertSameBits (hex2num (qs, num2hex (single (xs))), xs, 'single');
%! qd = quantum.quantizer ('double');
%! y = [x; 5e-324; realmax; hex2num('7ff0000000000123'); hex2num('fff4000000000000')];
%! assert (num2int (qd, y), typecast (y, 'uint64'));
%! assert (num2hex (qd, y), num2hex (y));
%! assertSameBits (hex2num (qd, num2hex (y)), y, 'double, NaN payloads kept');
%! assertSameBits (int2num (qd, typecast (y, 'uint64')), y, 'double');

%!test
%! % A NaN of float and single exports as the quiet NaN with its sign and
%! % leading payload bits, as double (single (x)) keeps them.
%! qs = quantum.quantizer ('single');
%! nans = hex2num (['7ff0000000000001'; 'fff8000000000000'; '7ff4000020000000']);
%! assert (num2hex (qs, nans), num2hex (single (nans)));
%! assertSameBits (hex2num (qs, num2hex (qs, nans)), double (single (nans)), 'single NaN');
%! qf = quantum.quantizer ('float', [8 3]);
%! assert (num2bin (qf, nans), ['01111000'; '11111000'; '01111100']);
%! assertSameBits (bin2num (qf, ['01111101'; '11110000']), ...
%!                 hex2num (['7ffd000000000000'; 'fff0000000000000']), 'float NaN and -Inf');

%!test
%! % Beyond 64 bits, in hex and binary, against patterns written out here.
%! cases = {
%!   % mode,    format,    value,                pattern as bits
%!   'fixed',   [128 0],   -2^127,               ['1', repmat('0', 1, 127)]
%!   'fixed',   [128 0],   -1,                   repmat('1', 1, 128)
%!   'fixed',   [100 90],  -2^-90,               repmat('1', 1, 100)
%!   'fixed',   [100 90],  0.75,                 [repmat('0', 1, 10), '11', repmat('0', 1, 88)]
%!   'ufixed',  [65 0],    2^64 + 2^12,          ['1', repmat('0', 1, 51), '1', repmat('0', 1, 12)]
%!   'ufixed',  [130 130], 2^-130,               [repmat('0', 1, 129), '1']
%!   'float',   [80 10],   1,                    ['0', dec2bin(511, 10), repmat('0', 1, 69)]
%!   'float',   [80 10],   -3 * 2^-570,          ['1', dec2bin(0, 10), repmat('0', 1, 58), '11', repmat('0', 1, 9)]
%!   'float',   [72 9],    -Inf,                 ['1', repmat('1', 1, 9), repmat('0', 1, 62)]
%! };
%! for c = 1:rows (cases)
%!   [mode, format, x, bits] = cases{c, :};
%!   q = quantum.quantizer (mode, format);
%!   what = sprintf ('%s [%d %d] of %.17g', mode, format, x);
%!   assert (isequal (num2bin (q, x), bits), what);
%!   assert (isequal (num2hex (q, x), hexOf (bits)), what);
%!   assertSameBits (bin2num (q, bits), x, what);
%!   assertSameBits (hex2num (q, hexOf (bits)), x, what);
%!   assertSameBits (hex2num (q, {hexOf(bits)}), x, [what ', cellstr']);
%! end

%!test
%! % Shapes: num2int keeps x's shape, the strings have one row per element in
%! % column-major order, the imports of strings are columns; empty stays empty.
%! q = quantum.quantizer ('ufixed', [4 0]);
%! x = [1 2; 3 4];
%! assert (num2int (q, x), x);
%! assert (num2hex (q, x), ['1'; '3'; '2'; '4']);
%! assert (hex2num (q, num2hex (q, x)), [1; 3; 2; 4]);
%! assert (size (num2int (q, zeros (0, 3))), [0 3]);
%! assert (size (num2hex (q, [])), [0 1]);
%! assert (size (hex2num (q, '')), [0 1]);
%! assert (size (bin2num (q, {})), [0 1]);
%! assert (hex2num (q, {'1', '2'; '3', '4'}), [1; 3; 2; 4]);

%!test
%! % What export refuses: each message names the first offending element and why.
%! cases = {
%!   'fixed',  [8 4],   [0 0.03],        'element 2 \(0.0299.*\) .*not a multiple of 2\^-4'
%!   'fixed',  [8 4],   [1 2 8],         'element 3 \(8\) .*outside the range of fixed \[8 4\]'
%!   'fixed',  [8 4],   -8.0625,         'element 1 .*outside the range'
%!   'ufixed', [8 4],   [0 -0.0625],     'element 2 .*outside the range of ufixed'
%!   'fixed',  [8 4],   [0; NaN],        'element 2 \(NaN\) .*no NaN'
%!   'ufixed', [8 4],   Inf,             'element 1 \(Inf\) .*no infinity'
%!   'fixed',  [64 0],  2^63,            'element 1 .*outside the range'
%!   'float',  [16 5],  [1 65536],       'element 2 .*outside the range of float \[16 5\]'
%!   'float',  [16 5],  1 + 2^-11,       'element 1 .*between two values of float \[16 5\]'
%!   'float',  [16 5],  2^-25,           'element 1 .*between two values'
%!   'single', [],      0.1,             'element 1 .*single \[32 8\]'
%! };
%! for c = 1:rows (cases)
%!   [mode, format, x, pattern] = cases{c, :};
%!   q = quantum.quantizer (mode, format);
%!   for method = {@num2int, @num2hex, @num2bin}
%!     try
%!       method{1} (q, x);
%!       error ('case %d: %s did not fail', c, func2str (method{1}));
%!     catch err
%!       assert (strcmp (err.identifier, 'quantum:notInFormat'), 'case %d: %s', c, err.message);
%!       assert (! isempty (regexp (err.message, ['^quantum.quantizer: ' func2str(method{1}) ': ' pattern], 'once')), ...
%!               'case %d: %s', c, err.message);
%!       assert (! isempty (strfind (err.message, 'quantize it first')), err.message);
%!     end
%!   end
%! end

%!test
%! % What import refuses.
%! q8 = quantum.quantizer ('fixed', [8 4]);
%! q5 = quantum.quantizer ('ufixed', [5 0]);
%! q64 = quantum.quantizer ('fixed', [64 0]);
%! qf = quantum.quantizer ('float', [80 10]);
%! cases = {
%!   @() int2num (q8, [1 128]),                'int2num: element 2 \(128\) is not a code of fixed \[8 4\] \(codes run from -128 to 127\)'
%!   @() int2num (q8, int16 (-129)),           'element 1 \(-129\) is not a code'
%!   @() int2num (q5, -1),                     'element 1 \(-1\) is not a code of ufixed \[5 0\] \(codes run from 0 to 31\)'
%!   @() int2num (q8, [2 1.5]),                'element 2 \(1.5\) is not a whole number'
%!   @() int2num (q8, NaN),                    'element 1 \(NaN\) is not a whole number'
%!   @() int2num (q64, int64 (2^62) + 1),      'element 1 \(4611686018427387905\) .*not exactly a double'
%!   @() int2num (q8, 1i),                     'argument 2 \(k, the integer codes\) must be a real full numeric array, got a 1-by-1 complex double'
%!   @() int2num (q8, {1}),                    'argument 2 \(k, the integer codes\) must be a real full numeric array, got a 1-by-1 cell'
%!   @() hex2num (q8, ['01'; '0g']),           'hex2num: row 2: ''g'' is not a hex digit'
%!   @() hex2num (q8, '012'),                  'hex2num: each code must hold exactly 2 hex digits .*, not 3 \(the rows of h, argument 2\)'
%!   @() hex2num (q8, {'01', '1'}),            'hex2num: each code must hold exactly 2 hex digits .*, not 1 \(element 2 of h, argument 2\)'
%!   @() hex2num (q5, ['1f'; '20']),           'row 2: the leading digit ''2'' sets bits beyond the 5-bit word'
%!   @() bin2num (q5, ['00001'; '00201']),     'bin2num: row 2: ''2'' is not a binary digit'
%!   @() bin2num (q5, '0001'),                 'bin2num: each code must hold exactly 5 binary digits for a word of 5 bits, not 4 \(the rows of s, argument 2\)'
%!   @() bin2num (qf, ['0', dec2bin(511, 10), repmat('1', 1, 69)]), 'row 1 \(00111.*\) is a code whose value in float \[80 10\] is not exactly a double'
%!   @() hex2num (q8, 12),                     'char matrix'
%! };
%! for c = 1:rows (cases)
%!   try
%!     cases{c, 1} ();
%!     error ('case %d did not fail', c);
%!   catch err
%!     assert (! isempty (regexp (err.message, cases{c, 2}, 'once')), 'case %d: %s', c, err.message);
%!   end
%! end

%!test
%! % 'none' has no codes; integer codes stop at 64 bits; complex x is refused.
%! qn = quantum.quantizer ('none');
%! q65 = quantum.quantizer ('fixed', [65 0]);
%! q8 = quantum.quantizer ('fixed', [8 4]);
%! cases = {
%!   @() num2int (qn, 1),      'quantum:noCodes',    'none.*has no format.*no codes'
%!   @() int2num (qn, 1),      'quantum:noCodes',    'no codes'
%!   @() num2hex (qn, 1),      'quantum:noCodes',    'no codes'
%!   @() hex2num (qn, '1'),    'quantum:noCodes',    'no codes'
%!   @() num2bin (qn, 1),      'quantum:noCodes',    'no codes'
%!   @() bin2num (qn, '1'),    'quantum:noCodes',    'no codes'
%!   @() num2int (q65, 1),     'quantum:badArgument', 'num2int: .*65 bits.*num2hex and num2bin'
%!   @() num2hex (q8, [1 1i]), 'quantum:badArgument', 'num2hex: argument 2 \(x, the values to export\) must be a full real double array, got a 1-by-2 complex double; export the real and imaginary parts apart'
%! };
%! for c = 1:rows (cases)
%!   try
%!     cases{c, 1} ();
%!     error ('case %d did not fail', c);
%!   catch err
%!     assert (strcmp (err.identifier, cases{c, 2}), 'case %d: %s', c, err.identifier);
%!     assert (! isempty (regexp (err.message, cases{c, 3}, 'once')), 'case %d: %s', c, err.message);
%!   end
%! end
