% Tests of morvik's trace mode (three outputs): the first column filtered
% sample by sample, its state history, and per sample the advance of the
% overflow counts of the multiplicand, product and sum quantizers.

%!shared q, args
%! q = quantum.quantizer ('fixed', 'floor', 'saturate', [16 8]);
%! args = {q, q, q, q, q, q};

## The history holds the states on entry, then after each sample.
%!test
%! [y, h, c] = morvik ([1 0.5], [1 -0.5], [1; 2; 3; 4], [0; 0], args{:});
%! assert (y, [1; 3; 5.5; 8.25]);
%! assert (h, [0 1 2.5 4.25 6.125; 0 0 1 2.5 4.25]);
%! assert (c, zeros (4, 1));

## Saturating sums and products: with s and p in [8 4] (range -8 to
## 7.9375) the input sum overflows at 10 and -20, the product 2·w at 4, 10
## and -20.
%!test
%! qs = quantum.quantizer ('fixed', 'floor', 'saturate', [8 4]);
%! qp = quantum.quantizer ('fixed', 'floor', 'saturate', [8 4]);
%! in = {q, q, q, q, qp, qs};
%! x = [4; 10; -20; 3];
%! morvik (2, 1, x, 0, in{:});   # counts already advanced do not matter
%! before = noverflows (qs) + noverflows (qp) + noverflows (q);
%! [y, h, c] = morvik (2, 1, x, 0, in{:});
%! assert (y, [7.9375; 7.9375; -8; 6]);
%! assert (h, [0 4 7.9375 -8 3]);
%! assert (c, [1; 2; 2; 0]);
%! assert (noverflows (qs) + noverflows (qp) + noverflows (q) - before, sum (c));

## One object as both product and sum quantizer is counted once per role.
%!test
%! qo = quantum.quantizer ('fixed', 'floor', 'saturate', [8 4]);
%! [y, h, c] = morvik (2, 1, [4; 10; -20; 3], 0, q, q, q, q, qo, qo);
%! assert (y, [7.9375; 7.9375; -8; 6]);
%! assert (c, [2; 4; 4; 0]);

## Multiplicand overflows count too: w = 12 saturates to 7.9375 only where
## it is a multiplicand, not as the stored state.
%!test
%! qm = quantum.quantizer ('fixed', 'floor', 'saturate', [8 4]);
%! [y, h, c] = morvik (1, 1, [12; 1], 0, q, q, q, qm, q, q);
%! assert (y, [7.9375; 1]);
%! assert (h, [0 12 1]);
%! assert (c, [1; 0]);

## Only the first column is filtered; the rest of y stays zero, and the
## first column agrees with normal mode.
%!test
%! x = [1 5; 2 6; 3 7];  zi = [0.5 9; 0.25 9];
%! [y, h, c] = morvik ([1 0.5], [1 -0.5], x, zi, args{:});
%! [yn, zn] = morvik ([1 0.5], [1 -0.5], x, zi, args{:});
%! assert (y(:, 1), yn(:, 1));
%! assert (y(:, 2), zeros (3, 1));
%! assert (size (h), [2 4]);
%! assert (h(:, 1), zi(:, 1));
%! assert (h(:, end), zn(:, 1));
%! assert (size (c), [3 1]);

## No samples: no kernel runs, so zi's row count is not checked.
%!test
%! [y, h, c] = morvik (1, [1 0.5], zeros (0, 2), [1 2; 3 4; 5 6], args{:});
%! assert (size (y), [0 2]);
%! assert (h, [1; 3; 5]);
%! assert (size (c), [0 1]);
