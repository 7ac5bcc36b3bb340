% Tests of what the quantizer classes compute: quantize in every mode, round
% mode and overflow mode, on real, complex and N-d arrays; the counts and
% reset; the format's constants; the unit variant. Every expected value is an
% exact dyadic number worked out by hand, compared with isequal.

%!test
%! % Each round mode on ties and non-ties, as multiples of the step 2^-15.
%! x = [1.25 1.5 2.5 -1.5 -2.5 -0.75] * 2^-15;
%! cases = {
%!   'ceil',       [2 2 3 -1 -2  0]
%!   'convergent', [1 2 2 -2 -2 -1]
%!   'fix',        [1 1 2 -1 -2  0]
%!   'floor',      [1 1 2 -2 -3 -1]
%!   'nearest',    [1 2 3 -1 -2 -1]
%!   'round',      [1 2 3 -2 -3 -1]
%! };
%! for k = 1:rows (cases)
%!   q = quantum.quantizer ('fixed', cases{k, 1}, [16 15]);
%!   y = quantize (q, x);
%!   assert (isequal (y, cases{k, 2} * 2^-15), cases{k, 1});
%!   assert (all (1 ./ y(y == 0) == Inf), 'fixed point has no -0');
%! end

%!test
%! % Overflow handling, rounding before it, negative fraction lengths,
%! % fraction lengths beyond the word length and wide words.
%! cases = {
%!   % settings                                  x                              expected                      overflows
%!   {'fixed', 'saturate', [4 2]},   [2 -2.25 5.5 1.75 -2 NaN Inf -Inf], [1.75 -2 1.75 1.75 -2 0 1.75 -2], 6
%!   {'fixed', 'wrap', [4 2]},       [2 -2.25 5.5 1.75 -2 NaN Inf -Inf], [-2 1.75 1.5 1.75 -2 0 1.75 -2],  6
%!   {'ufixed', 'saturate', [4 2]},  [-0.5 4 3.75 5.5 1],                [0 3.75 3.75 3.75 1],             3
%!   {'ufixed', 'wrap', [4 2]},      [-0.5 4 3.75 5.5 -0.25],            [3.5 0 3.75 1.5 3.75],            4
%!   {'fixed', 'round', [4 2]},      [1.875 -2.125 1.625],               [1.75 -2 1.75],                   2
%!   {'fixed', 'round', 'wrap', [4 2]}, [1.875 -2.125 1.625],            [-2 1.75 1.75],                   2
%!   {'fixed', 'round', [4 -2]},     [10 -10 30 6],                      [12 -12 28 8],                    1
%!   {'ufixed', 'convergent', [3 5]}, [3/64 5/64 1],                     [2/32 2/32 7/32],                 1
%!   {'fixed', [100 97]},            [pi -pi 5],                         [pi -pi 4],                       1
%! };
%! for k = 1:rows (cases)
%!   q = quantum.quantizer (cases{k, 1}{:});
%!   assert (isequal (quantize (q, cases{k, 2}), cases{k, 3}), sprintf ('case %d', k));
%!   assert (noverflows (q) == cases{k, 4}, sprintf ('case %d overflows', k));
%! end

%!test
%! % float [8 4]: bias 7, 3 fraction bits, largest 240, subnormal step 2^-9.
%! cases = {
%!   'convergent', [1+2^-4 1+3*2^-4 250 241 2^-10 3*2^-10 -2^-11], [1 1.25 Inf 240 0 2^-8 -0], 1, 2
%!   'floor',      [1+2^-4 250 -250 -2^-11],                         [1 240 -Inf -2^-9],           1, 0
%!   'fix',        [250 -250 -2^-11],                                [240 -240 -0],                0, 1
%!   'round',      [1+2^-4 -1-2^-4 2^-10 NaN -Inf],                  [1.125 -1.125 2^-9 NaN -Inf], 0, 0
%! };
%! for k = 1:rows (cases)
%!   q = quantum.quantizer ('float', cases{k, 1}, 'wrap', [8 4]);
%!   y = quantize (q, cases{k, 2});
%!   assert (isequaln (y, cases{k, 3}), cases{k, 1});
%!   assert (isequal (1 ./ y(y == 0), 1 ./ cases{k, 3}(y == 0)), [cases{k, 1} ' signed zeros']);
%!   assert (isequal ([noverflows(q) nunderflows(q)], [cases{k, 4:5}]), [cases{k, 1} ' counts']);
%! end

%!test
%! % Overflow in the float modes. With wrap, IEEE 754's rule: toward zero,
%! % and toward the infinity opposite to the value's sign, give +-realmax;
%! % the nearest modes, and ceil / floor toward the value's own infinity,
%! % give +-Inf. With saturate, +-realmax in every round mode. Every value
%! % beyond realmax after rounding counts as an overflow; 65519 and 65505
%! % round into the format and do not. The nearest cases are single(x),
%! % Octave's own conversion; the directed ones are worked by hand.
%! h = 65504;                      % realmax of float [16 5]
%! s = double (realmax ('single'));
%! big = [65536 -65536 1e9 -2^300];
%! cases = {
%!   % settings                             x                 expected              overflows
%!   {'float', 'fix', 'wrap', [16 5]},      [big 65519],      [h -h h -h h],        4
%!   {'float', 'floor', 'wrap', [16 5]},    [big 65505],      [h -Inf h -Inf h],    4
%!   {'float', 'ceil', 'wrap', [16 5]},     [big -65505],     [Inf -h Inf -h -h],   4
%!   {'float', 'nearest', 'wrap', [16 5]},  [big 65520 65519], [Inf -Inf Inf -Inf Inf h], 5
%!   {'float', 'round', 'wrap', [16 5]},    [big -65520],     [Inf -Inf Inf -Inf -Inf], 5
%!   {'float', 'convergent', 'wrap', [16 5]}, [big 65520],    [Inf -Inf Inf -Inf Inf], 5
%!   {'single', 'fix', 'wrap'},             [2^128 -2^128 1e300], [s -s s],         3
%!   {'single', 'floor', 'wrap'},           [2^128 -2^128],   [s -Inf],             2
%!   {'single', 'ceil', 'wrap'},            [2^128 -2^128],   [Inf -s],             2
%!   {'single', 'convergent', 'wrap'},      [2^128 -1e300 s+2^103], double(single([2^128 -1e300 s+2^103])), 3
%! };
%! modes = {'ceil', 'convergent', 'fix', 'floor', 'nearest', 'round'};
%! for m = 1:numel (modes)
%!   cases(end+1, :) = {{'float', modes{m}, 'saturate', [16 5]}, [big 65520 -65520], [h -h h -h h -h], 6};
%!   cases(end+1, :) = {{'single', modes{m}, 'saturate'}, [2^128 -1e300 s+2^103], [s -s s], 3};
%! end
%! for k = 1:rows (cases)
%!   q = quantum.quantizer (cases{k, 1}{:});
%!   what = sprintf ('%s ', cases{k, 1}{1:3});
%!   assertSameBits (quantize (q, cases{k, 2}), cases{k, 3}, what);
%!   assert (noverflows (q), cases{k, 4}, [what 'overflows']);
%! end

%!test
%! % NaN: double and none keep its sign and payload; single and float give
%! % a quiet NaN with the sign kept and the payload cut to the format's
%! % fraction bits (single: as double(single(x))); fixed formats give 0,
%! % an overflow. From morvik, every NaN (here from Inf - Inf, 0 * Inf and
%! % NaN inputs) is Octave's own, 7ff8000000000000.
%! h = ['7ff8000000000000'; 'fff8000000000000'; '7ff0000000000123'; 'fff4000000000abc'; '7ff0ffffffffffff'];
%! x = hex2num (h);
%! for mode = {'double', 'none'}
%!   assert (num2hex (quantize (quantum.quantizer (mode{1}), x)), h, mode{1});
%! end
%! assert (num2hex (quantize (quantum.quantizer ('single'), x)), num2hex (double (single (x))));
%! half = ['7ff8000000000000'; 'fff8000000000000'; '7ff8000000000000'; 'fffc000000000000'; '7ff8fc0000000000'];
%! assert (num2hex (quantize (quantum.quantizer ('float', [16 5]), x)), half);
%! q = quantum.quantizer ('fixed', [8 4]);
%! assert (num2hex (quantize (q, x)), repmat ('0000000000000000', 5, 1));
%! assert (noverflows (q), 5);
%! for mode = {'double', 'none', 'single'}
%!   q = quantum.quantizer (mode{1});
%!   y = morvik ([0 1], [1 1], [Inf; Inf; x], [0; 0], q, q, q, q, q, q);
%!   assert (num2hex (y), repmat ('7ff8000000000000', 7, 1), mode{1});
%! end

%!test
%! % single and double round as Octave's own conversions do; none keeps
%! % every double.
%! x = [pi -1/3 1e-40 -1e-46 1e39 realmin/3 -0 NaN Inf 1+2^-24 1+3*2^-24];
%! assert (isequaln (quantize (quantum.quantizer ('single', 'convergent', 'wrap'), x), double (single (x))));
%! assert (isequaln (quantize (quantum.quantizer ('double', 'convergent'), x), x));
%! assert (isequaln (quantize (quantum.quantizer ('none'), x), x));
%! y = quantize (quantum.quantizer ('single', 'convergent'), x);
%! assert (1 / y(7), -Inf);

%!test
%! % Complex and N-d arrays keep their shape; real parts then imaginary
%! % parts, each one operation.
%! q = quantum.quantizer ('fixed', 'round', [8 4]);
%! y = quantize (q, [0.3+0.7i; -0.1-20i]);
%! assert (iscomplex (y));
%! assert (isequal (y, [5+11i; -2-128i] / 16));
%! assert ([noperations(q) noverflows(q)], [4 1]);
%! y = quantize (q, complex ([0.5 1], [0 0.01]));
%! assert (iscomplex (y) && isequal (y, [0.5 1]));
%! assert (! iscomplex (quantize (q, [0.5 1])));
%! q = quantum.quantizer ('fixed', 'floor', [8 2]);
%! y = quantize (q, reshape ((0:11) / 8, [2 3 2]));
%! assert (size (y), [2 3 2]);
%! assert (isequal (y, reshape (floor ((0:11) / 2) / 4, [2 3 2])));
%! y = quantize (q, reshape ((1:12) * (1+1i) / 8, [3 1 4]));
%! assert (isequal (y, reshape (floor ((1:12) / 2) * (1+1i) / 4, [3 1 4])));
%! assert (size (quantize (q, zeros (0, 3))), [0 3]);
%! assert (noperations (q), 36);

%!test
%! % The three counts, and reset.
%! q = quantum.quantizer ('fixed', 'floor', 'saturate', [4 2]);
%! quantize (q, [2 0.1 -0.1 0 1]);
%! assert ([noverflows(q) nunderflows(q) noperations(q)], [1 1 5]);
%! quantize (q, 0.2i);
%! assert ([noverflows(q) nunderflows(q) noperations(q)], [1 2 7]);
%! reset (q);
%! assert ([noverflows(q) nunderflows(q) noperations(q)], [0 0 0]);
%! quantize (q, 9);
%! assert ([noverflows(q) nunderflows(q) noperations(q)], [1 0 1]);

%!test
%! % The format's constants, per mode.
%! cases = {
%!   % settings          eps     range                        realmax   realmin   [word fraction exponent]
%!   {'fixed', [16 15]}, 2^-15,  [-1 1-2^-15],                1-2^-15,  2^-15,    [16 15 0]
%!   {'ufixed', [8 4]},  2^-4,   [0 255/16],                  255/16,   2^-4,     [8 4 0]
%!   {'fixed', [4 -2]},  4,      [-32 28],                    28,       4,        [4 -2 0]
%!   {'float', [8 4]},   2^-3,   [-240 240],                  240,      2^-6,     [8 3 4]
%!   {'single'},         2^-23,  (2-2^-23) * 2^127 * [-1 1],  (2-2^-23) * 2^127, 2^-126, [32 23 8]
%!   {'double'},         2^-52,  [-realmax realmax],          realmax,  2^-1022,  [64 52 11]
%!   {'none'},           0,      [-Inf Inf],                  Inf,      0,        [0 0 0]
%! };
%! for k = 1:rows (cases)
%!   q = quantum.quantizer (cases{k, 1}{:});
%!   got = {eps(q), range(q), realmax(q), realmin(q), ...
%!          [wordlength(q) fractionlength(q) exponentlength(q)]};
%!   assert (isequal (got, cases(k, 2:end)), sprintf ('case %d', k));
%! end

%!test
%! % The unit variant: strictly within eps of 1 becomes 1, an operation only.
%! u = quantum.unitquantizer ('fixed', 'round', 'saturate', [16 15]);
%! y = quantize (u, [1, 1-2^-20, 1+2^-16, 1-2^-15, 1.5, 1+2^-15, -1]);
%! assert (isequal (y, [1, 1, 1, 1-2^-15, 1-2^-15, 1-2^-15, -1]));
%! assert ([noverflows(u) nunderflows(u) noperations(u)], [2 0 7]);
%! assert (quantize (quantum.quantizer ('fixed', 'round', [16 15]), 1), 1 - 2^-15);
%! u = quantum.unitquantizer ('float', 'ceil', [8 4]);
%! assert (isequal (quantize (u, [1+2^-5, 1-2^-5, 1+2^-3]), [1, 1, 1.125]));

%!error <argument 2 \(x, the values to quantize\) must be a full double array, got a 1-by-1 single> quantize (quantum.quantizer (), single (1))
%!error <argument 2 \(x, the values to quantize\) must be a full double array, got a 1-by-1 int8> quantize (quantum.quantizer (), int8 (1))
%!error <argument 2 \(x, the values to quantize\) must be a full double array, got a 1-by-1 sparse double> quantize (quantum.quantizer (), sparse (1))
%!error <argument 2 \(x, the values to quantize\) must be a full double array, got a 1-by-1 cell> quantize (quantum.quantizer (), {1})
