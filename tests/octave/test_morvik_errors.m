% Tests of morvik's refusals: each message, and which one wins when a call
% has several faults.

%!shared q, args
%! q = quantum.quantizer ('fixed', 'floor', 'saturate', [16 8]);
%! args = {q, q, q, q, q, q};

## Counts of inputs and outputs come first, inputs before outputs.
%!error <Incorrect number of inputs\.> morvik (1, 1, 1, 0, q, q, q, q, q)
%!error <Incorrect number of inputs\.> [y, z, c, d] = morvik (1, 1, 1, 0, q, q, q, q, q)
%!error <Incorrect number of inputs\.> morvik ()
%!error <Too many outputs\.> [y, z, c, d] = morvik (1, 1, 1, 0, args{:})

## zi must have x's columns; tested before the quantizers and the arrays' class.
%!error <Dimensions of X and ZI must match\.> morvik (1, 1, [1 2], 0, args{:})
%!error <Dimensions of X and ZI must match\.> morvik (1, 1, ones (2, 3), zeros (1, 2), 5, q, q, q, q, q)
%!error <Dimensions of X and ZI must match\.> morvik (single (1), 1, ones (2, 3), zeros (1, 2), args{:})
%!error <Dimensions of X and ZI must match\.> morvik (1, 1, ones (2, 2, 3), zeros (1, 5), args{:})

## The arrays' class and storage, before emptiness and the quantizers.
%!test
%! bad = {single(1), int16(1), true, sparse(1), {1}, 'a'};
%! for k = 1:numel (bad)
%!   for pos = 1:4
%!     in = {1, 1, 1, 0};
%!     in{pos} = bad{k};   # each is 1-by-1, so x and zi still match
%!     try
%!       morvik (in{:}, 5, q, q, q, q, q);
%!       error ('test:none', 'no error for argument %d of class %s', pos, class (bad{k}));
%!     catch err
%!       assert (err.message, 'morvik: B, A, X and ZI must be full double arrays.');
%!     end
%!   end
%! end
%!error <must be full double arrays\.> morvik (single ([]), [], 1, 0, 5, q, q, q, q, q)

## Empty coefficients, before the counts and the quantizers.
%!error <B and A must not be empty\.> morvik ([], 1, zeros (2^31, 0), zeros (1, 0), 5, q, q, q, q, q)
%!error <B and A must not be empty\.> morvik (1, zeros (1, 0), 1, 0, args{:})
%!error <B and A must not be empty\.> [y, h, c] = morvik ([], 1, zeros (1, 0), zeros (1, 0), args{:})

## Counts beyond signed 32 bits, in the arrays or in trace mode's history.
%!error <Arrays are too large\.> morvik (1, 1, zeros (2^31, 0), zeros (1, 0), args{:})
%!error <Arrays are too large\.> morvik (1, 1, zeros (1, 0), zeros (2^31, 0), 5, q, q, q, q, q)
%!error <Arrays are too large\.> [y, h, c] = morvik (1, 1, zeros (2^31, 0), zeros (1, 0), args{:})
%!error <Arrays are too large\.> [y, h, c] = morvik (1, 1, zeros (2^16, 1), zeros (2^15, 1), args{:})
## ...whereas in normal mode the same call reaches the kernel.
%!error <df2: length\(zi\)> morvik (1, 1, zeros (2^16, 1), zeros (2^15, 1), args{:})

## Trace mode needs a column of x, before the quantizers are bound.
%!error <Trace mode needs at least one column of X\.> [y, h, c] = morvik (1, 1, zeros (3, 0), zeros (1, 0), 5, q, q, q, q, q)

## Quantizer arguments: the first bad one in the order 5 to 10.
%!test
%! for pos = 5:10
%!   in = {1, 1, 1, 0, args{:}};
%!   in{pos} = 3;
%!   if (pos < 10)
%!     in{pos + 1} = quantum.cquantizer (1e9);
%!   end
%!   try
%!     morvik (in{:});
%!     error ('test:none', 'no error for a double in position %d', pos);
%!   catch err
%!     assert (err.message, 'morvik: This parameter must be a quantizer.');
%!   end
%! end
%!error <This parameter must be a quantizer\.> morvik (1, 1, 1, 0, q, q, q, q, struct ('id', q.id), q)

## An object of a quantizer class that names no live native quantizer.
%!test
%! gone = quantum.quantizer ();
%! stale = quantum.cquantizer (gone.id);
%! delete (gone);
%! ## No spaces before the parentheses: inside braces they would split elements.
%! forged = {stale, quantum.cquantizer(1e9), quantum.cquantizer(0), ...
%!           quantum.cquantizer(-1), quantum.cquantizer(q.id + 0.5), ...
%!           quantum.cquantizer([q.id q.id]), quantum.cquantizer(char(q.id)), ...
%!           quantum.cquantizer(complex(q.id, 0)), quantum.cquantizer(int32(q.id))};
%! assert (numel (forged), 9);
%! for k = 1:numel (forged)
%!   for pos = [5 10]
%!     in = {1, 1, 1, 0, args{:}};
%!     in{pos} = forged{k};
%!     try
%!       morvik (in{:});
%!       error ('test:none', 'forged quantizer %d accepted in position %d', k, pos);
%!     catch err
%!       assert (err.message, 'morvik: This quantizer object is no longer valid.');
%!     end
%!   end
%! end
%!test
%! gone = quantum.quantizer ();
%! delete (gone);
%! try
%!   morvik (1, 1, 1, 0, q, gone, 3, q, q, q);
%!   error ('test:none', 'accepted');
%! catch err
%!   assert (err.message, 'morvik: This quantizer object is no longer valid.');
%! end

## The kernel's checks: the state count, even with no samples; and a zero
## lead outside the unit band. The quantizers are bound before either.
%!error <This parameter must be a quantizer\.> morvik (1, [0 1], 1, [0; 0; 0], q, q, q, q, q, 3)
%!error <df2: length\(zi\) must be equal to max\(length\(b\),length\(a\)\)\.> morvik ([1 2 3], [1 0.5], ones (4, 1), zeros (2, 1), args{:})
%!error <df2: length\(zi\) must be equal to max\(length\(b\),length\(a\)\)\.> morvik ([1 2 3], 1, zeros (0, 2), zeros (4, 2), args{:})
%!error <df2: length\(zi\) must be equal to max\(length\(b\),length\(a\)\)\.> [y, h, c] = morvik (1, 1, 1, [0; 0], args{:})
%!error <The leading denominator coefficient must not be zero\.> morvik (1, [0 1], [1; 2], [0; 0], args{:})
%!error <The leading denominator coefficient must not be zero\.> morvik (1, 0, zeros (0, 1), 0, args{:})
%!test
%! ## With eps 1 the unit band is (-1, 3): a zero lead counts as one.
%! c = quantum.quantizer ('fixed', [8 0]);
%! y = morvik (1, 0, [1; 2], 0, c, q, q, q, q, q);
%! assert (y, [1; 2]);

## Each refusal carries an identifier, its message unchanged: one call per
## message, with the number of outputs it asks for.
%!test
%! gone = quantum.quantizer ();
%! delete (gone);
%! other = containers.Map ();  # an object of another class, after quantizers were accepted
%! ## No spaces before the parentheses: inside braces they would split elements.
%! cases = {
%!   "morvik:nargin", "Incorrect number of inputs.", 1, {1, 1, 1, 0, q, q, q, q, q}
%!   "morvik:nargout", "Too many outputs.", 4, {1, 1, 1, 0, args{:}}
%!   "morvik:dimensions", "Dimensions of X and ZI must match.", 1, {1, 1, [1 2], 0, args{:}}
%!   "morvik:notFullDouble", "B, A, X and ZI must be full double arrays.", 1, {single(1), 1, 1, 0, args{:}}
%!   "morvik:emptyCoefficients", "B and A must not be empty.", 1, {1, [], 1, 0, args{:}}
%!   "morvik:tooLarge", "Arrays are too large.", 1, {1, 1, zeros(2^31, 0), zeros(1, 0), args{:}}
%!   "morvik:traceColumns", "Trace mode needs at least one column of X.", 3, {1, 1, zeros(3, 0), zeros(1, 0), args{:}}
%!   "morvik:quantizer", "This parameter must be a quantizer.", 1, {1, 1, 1, 0, q, q, q, q, 2, q}
%!   "morvik:quantizer", "This parameter must be a quantizer.", 1, {1, 1, 1, 0, q, q, q, q, other, q}
%!   "morvik:invalidQuantizer", "This quantizer object is no longer valid.", 1, {1, 1, 1, 0, q, gone, q, q, q, q}
%!   "morvik:ziLength", "df2: length(zi) must be equal to max(length(b),length(a)).", 1, {[1 1], 1, 1, 0, args{:}}
%!   "morvik:ziLength", "df2: length(zi) must be equal to max(length(b),length(a)).", 1, {[1 1], 1, 1i, 0, args{:}}
%!   "morvik:zeroLead", "The leading denominator coefficient must not be zero.", 1, {1, [0 1], 1, [0; 0], args{:}}
%!   "morvik:zeroLead", "The leading denominator coefficient must not be zero.", 1, {1, [0 1], 1i, [0; 0], args{:}}
%! };
%! for k = 1:rows (cases)
%!   [id, message, nout, in] = cases{k, :};
%!   out = cell (1, nout);
%!   try
%!     [out{:}] = morvik (in{:});
%!     error ('test:none', 'no error for case %d (%s)', k, id);
%!   catch err
%!     assert ({err.identifier, err.message}, {id, ['morvik: ' message]});
%!   end
%! end

## A failed call leaves the module ready for the next one.
%!test
%! try
%!   morvik (1, 1, [1; 2], [0; 0], args{:});
%! catch
%! end
%! assert (morvik (2, 1, [1; 2], 0, args{:}), [2; 4]);
