% Tests of morvik in normal mode on real data: values, shapes and the
% numbers of inputs and outputs. Expected values are exact dyadic numbers,
% compared bit for bit.

%!shared q, args, qp, floorArgs
%! q = quantum.quantizer ('fixed', 'floor', 'saturate', [16 8]);
%! args = {q, q, q, q, q, q};
%! qp = quantum.quantizer ('fixed', 'floor', 'saturate', [16 0]);
%! floorArgs = {q, q, q, q, qp, q};   # products floored to whole numbers

## Nothing rounds: the recursion equals the exact filter.
%!test
%! b = [0.5 0.25];  a = [1 -0.5];  x = [1; 2; 3; 4];
%! [y, zf] = morvik (b, a, x, [0; 0], args{:});
%! assert (y, [0.5; 1.5; 2.75; 4.125]);
%! assert (y, filter (b, a, x));
%! assert (zf, [6.125; 4.25]);
%! assert (isreal (y) && isreal (zf) && isa (y, 'double'));

## Products floored to whole numbers, by hand:
## w = 1, 0 - floor(-0.5·1) + 1 = 2, 0 - floor(-0.5·2) + 1 = 2.
%!test
%! [y, zf] = morvik (1, [1 -0.5], [1; 1; 1], [0; 0], floorArgs{:});
%! assert (y, [1; 2; 2]);
%! assert (zf, [2; 2]);

## The leading coefficient: inside the band (1 + eps) nothing is divided;
## 1 + 2 eps divides, the quotient floored to 2^-8.
%!test
%! assert (morvik (1, 1 + 2^-8, [1; 3], 0, args{:}), [1; 3]);
%! assert (morvik (1, 1 - 2^-8, [1; 3], 0, args{:}), [1; 3]);
%! assert (morvik (1, 1 + 2^-7, [1; 3], 0, args{:}), [254; 762] / 256);
%! [y, zf] = morvik (1, 2, [1; 3], 0, floorArgs{:});
%! assert (y, [0; 1]);
%! assert (zf, 1);

## Each column has its own states; the last state is shifted in, never
## read. Shapes of b and a do not matter.
%!test
%! [y, zf] = morvik ([1; 1], 1, [1 2], [10 20; 100 200], args{:});
%! assert (y, [11 22]);
%! assert (zf, [1 2; 10 20]);

## N-d x: y takes x's shape, the final states are nStates by columns, and
## zi may be given N-d.
%!test
%! x = reshape (1:24, 4, 2, 3) / 4;
%! xc = reshape (x, 4, 6);
%! [y, zf] = morvik ([1 0.5], 1, x, zeros (2, 2, 3), args{:});
%! assert (size (y), [4 2 3]);
%! assert (y, filter ([1 0.5], 1, x));
%! assert (zf, [xc(4, :); xc(3, :)]);
%! [y2, zf2] = morvik ([1 0.5], 1, x, zeros (2, 6), args{:});
%! assert (y2, y);
%! assert (zf2, zf);

## 0, 1 and 2 outputs give the same y; inputs after the tenth are ignored.
%!test
%! x = [1; 2; 3; 4];  zi = [0.25; 0.5];
%! [y2, zf] = morvik ([0.5 0.25], [1 -0.5], x, zi, args{:});
%! y1 = morvik ([0.5 0.25], [1 -0.5], x, zi, args{:});
%! morvik ([0.5 0.25], [1 -0.5], x, zi, args{:});
%! y0 = ans;
%! [y11, zf11] = morvik ([0.5 0.25], [1 -0.5], x, zi, args{:}, 'ignored', {});
%! assert (y1, y2);
%! assert (y0, y2);
%! assert (y11, y2);
%! assert (zf11, zf);

## No samples: the states come back as given, unquantized.
%!test
%! zi = [1/3 2; -pi 4];
%! [y, zf] = morvik ([1 1], 1, zeros (0, 2), zi, args{:});
%! assert (size (y), [0 2]);
%! assert (zf, zi);

## No columns: no kernel runs, so zi's row count is not checked.
%!test
%! [y, zf] = morvik ([1 1], 1, zeros (5, 0), zeros (7, 0), args{:});
%! assert (size (y), [5 0]);
%! assert (size (zf), [7 0]);

## The complex cases deliver complex arrays also when every imaginary part
## is zero: complex states alone, or one complex coefficient list.
%!test
%! [y, zf] = morvik (1, 1, [1; 2], complex (0), args{:});
%! assert (y, complex ([1; 2]));
%! assert (zf, complex (2));
%! [y, zf] = morvik ([1 0], complex ([1 0]), [1; 2], [0; 0], args{:});
%! assert (y, complex ([1; 2]));
%! assert (zf, complex ([2; 1]));
%! [y, h, c] = morvik (1, 1, [1; 2], complex (0), args{:});
%! assert (h, complex ([0 1 2]));
%! assert (c, [0; 0]);
%! [y, zf] = morvik (1, 1, zeros (0, 2), complex ([0 0]), args{:});
%! assert (iscomplex (y) && iscomplex (zf));
