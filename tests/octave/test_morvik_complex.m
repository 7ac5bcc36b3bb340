% Tests of morvik on complex data: which arithmetic case each mix of real and
% complex arguments selects, complex outputs (even when every imaginary part
% is zero), trace mode in every complex case, and exact values at the points
% where complex arithmetic differs from real arithmetic.

%!shared qc, qn
%! qc = quantum.quantizer ('fixed', 'floor', 'saturate', [16 8]);   # eps 2^-8
%! qn = quantum.quantizer ('none');

%!function [y, zf, counts] = quantizeCounts (b, a, x, zi, qc)
%!  ## Runs morvik with one fresh 'none' quantizer per role and returns the
%!  ## multiplicand, product and sum quantizers' operation counts.
%!  qm = quantum.quantizer ('none');
%!  qp = quantum.quantizer ('none');
%!  qs = quantum.quantizer ('none');
%!  [y, zf] = morvik (b, a, x, zi, qc, qc, qc, qm, qp, qs);
%!  counts = [noperations(qm), noperations(qp), noperations(qs)];
%!endfunction

## The case follows the complexity of b, a, x and zi; the input step's
## quantize calls tell the cases apart. With nb = na = 2 each sample makes
## three complex products (2 multiplicand, 4 product, 4 sum calls each), and
## a non-unit leading coefficient adds, per sample, 2 multiplicand calls and
## 4 product and 4 sum calls (AllComplex), 4 and 3 (ComplexCoefficients), 2
## and 2 (ComplexInput), or 2 and 1 (ComplexStates).
%!test
%! r = [0.5 0.25];  c = [0.5 0.25i];
%! xr = [1; 0.5; -0.25];  xc = [1; 0.5i; -0.25];
%! zr = [0.5; 0];  zc = [0.5i; 0];
%! cases = {
%!   ## b,            a,                  x,   zi,               input-step calls
%!   c,               [2 0.5],            xc,  zr,               [2 4 4]   # AllComplex
%!   r,               [2 0.5i],           xc,  zc,               [2 4 4]
%!   r,               [2 0.5i],           xr,  zr,               [2 4 3]   # ComplexCoefficients: b real, a complex
%!   c,               [2 0.5],            xr,  zc,               [2 4 3]
%!   r,               complex([2 0.5]),   xr,  zr,               [2 4 3]   # a complex with zero imaginary parts
%!   r,               [2 0.5],            xc,  zc,               [2 2 2]   # ComplexInput: x and zi complex
%!   r,               [2 0.5],            xc,  zr,               [2 2 2]
%!   r,               [2 0.5],            xr,  complex(zr),      [2 2 1]   # ComplexStates: zi complex, zero imaginary parts
%!   r,               [2 0.5],            xr,  zc,               [2 2 1]
%! };
%! for k = 1:rows (cases)
%!   [b, a, x, zi, input] = cases{k, :};
%!   [y, zf, counts] = quantizeCounts (b, a, x, zi, qc);
%!   assert ([k, counts], [k, 3 * (3 * [2 4 4] + input)]);   # k names the failing row
%!   assert (iscomplex (y) && iscomplex (zf), sprintf ('case %d', k));
%!   assert (size (y), [3 1]);
%!   assert (size (zf), [2 1]);
%! end
%! ## All real stays real: one product per term and a direct division.
%! [y, zf, counts] = quantizeCounts (r, [2 0.5], xr, zr, qc);
%! assert (counts, 3 * [4 4 4]);
%! assert (! iscomplex (y) && ! iscomplex (zf));

## Exact values in every complex case, in normal and in trace mode. The
## quantizers keep every bit, so these are the plain recursion's values.
%!test
%! cases = {
%!   ## b,         a,         x,          zi,       y,                      final states
%!   [1 0.5i],     [1 0.25],  [1; 1i],    [0; 0],   [1; -0.25+1.5i],        [-0.25+1i; 1]
%!   [1 0.5i],     [1 0.25],  [1; 2],     [0; 0],   [1; 1.75+0.5i],         [1.75; 1]
%!   [1 0.5],      [1 0.25],  [1; 1i],    [0; 0],   [1; 0.25+1i],           [-0.25+1i; 1]
%!   [1 0.5],      [1 0.25],  [1; 2],     [1i; 0],  [1+0.25i; 2.25-0.0625i], [1.75+0.0625i; 1-0.25i]
%! };
%! for k = 1:rows (cases)
%!   [b, a, x, zi, yWant, zfWant] = cases{k, :};
%!   [y, zf] = morvik (b, a, x, zi, qc, qc, qc, qn, qn, qn);
%!   assert (y, complex (yWant));
%!   assert (zf, complex (zfWant));
%!   [yt, history, counts] = morvik (b, a, x, zi, qc, qc, qc, qn, qn, qn);
%!   assert (yt, y);
%!   [~, afterFirst] = morvik (b, a, x(1), zi, qc, qc, qc, qn, qn, qn);
%!   assert (history, complex ([zi, afterFirst, zfWant]));
%!   assert (iscomplex (yt) && iscomplex (history));
%!   assert (counts, [0; 0]);
%! end

## Outputs are complex even when every imaginary part is zero: zi complex
## with zero imaginary parts (ComplexStates), and a complex a with zero
## imaginary parts (ComplexCoefficients).
%!test
%! [y, zf] = morvik ([1 0.5], [1 0.25], [1; 0], complex ([0.5; 0]), qc, qc, qc, qn, qn, qn);
%! assert (y, complex ([1.125; 0.21875]));
%! assert (zf, complex ([-0.21875; 0.875]));
%! [y, history, counts] = morvik ([1 0.5], complex ([1 0.25]), [1; 0], [0.5; 0], qc, qc, qc, qn, qn, qn);
%! assert (y, complex ([1.125; 0.21875]));
%! assert (history, complex ([0.5 0.875 -0.21875; 0 0.5 0.875]));
%! assert (counts, [0; 0]);
%! assert (iscomplex (y) && iscomplex (history));

## Trace mode counts the overflows of each sample: a sum quantizer with range
## [-8, 8) saturates the input 10 (+ 10i); a complex input overflows in both
## parts, a real one only in the real part. Only the first column is filtered.
%!test
%! qs = quantum.quantizer ('fixed', 'floor', 'saturate', [8 4]);
%! xc = [0 1; 10+10i 1; 0 1];  xr = [0 1; 10 1; 0 1];
%! cases = {
%!   ## b,        a,         x,   zi,                     counts
%!   [1 0.5i],    [1 0.25],  xc,  zeros(2),               [0; 2; 0]   # AllComplex
%!   [1 0.5i],    [1 0.25],  xr,  zeros(2),               [0; 1; 0]   # ComplexCoefficients
%!   [1 0.5],     [1 0.25],  xc,  zeros(2),               [0; 2; 0]   # ComplexInput
%!   [1 0.5],     [1 0.25],  xr,  complex(zeros(2)),      [0; 1; 0]   # ComplexStates
%! };
%! sat = 8 - 1/16;
%! for k = 1:rows (cases)
%!   [b, a, x, zi, countsWant] = cases{k, :};
%!   [y, history, counts] = morvik (b, a, x, zi, qc, qc, qc, qn, qn, qs);
%!   assert ([k; counts], [k; countsWant]);
%!   assert (iscomplex (y) && iscomplex (history));
%!   assert (all (y(:, 2) == 0));
%!   assert (size (history), [2 4]);
%!   ## The new state saturated where the input overflowed.
%!   w = history(1, 3);
%!   assert ([real(w), imag(w)], [sat, sat * (k == 1 || k == 3)]);
%! end

## A leading coefficient counts as one only with an exactly zero imaginary
## part and a real part strictly within 2 eps = 2^-7 of one. Otherwise
## AllComplex divides by multiplication with the reciprocal; with a flooring
## product quantizer the result shows the division.
%!test
%! qp = quantum.quantizer ('fixed', 'floor', 'saturate', [16 8]);
%! lead = @(a0) morvik (complex (1), a0, complex (1), complex (0), qc, qc, qc, qn, qp, qn);
%! assert (lead (complex (1)), complex (1));
%! assert (lead (complex (1 + 2^-9)), complex (1));          # inside the band: no division
%! assert (lead (1 + 2^-20 * 1i), 255/256 - 1i/256);        # 1/(1 + δi) just below 1 - δi
%! assert (lead (complex (1 + 2^-7)), complex (254/256));   # the band's edge divides
%! assert (lead (complex (1 - 2^-7)), complex (258/256));   # so does the other edge
%! ## With an eps of zero even 1 + 0i divides: 1 · (1/1) is exact, but the
%! ## division's four products pass the product quantizer.
%! reset (qp);
%! y = morvik (complex (1), complex (1), complex (1), complex (0), qn, qc, qc, qn, qp, qn);
%! assert (y, complex (1));
%! assert (noperations (qp), 8);

## ComplexInput divides by a real a(1) through its rounded reciprocal: 1/3
## lies just above one third, so 3 · (1/3) passes a ceiling quantizer one
## step above 1, where the real kernel's true division gives exactly 1.
%!test
%! qp = quantum.quantizer ('fixed', 'ceil', 'saturate', [16 8]);
%! y = morvik (1, 3, 3 + 6i, complex (0), qc, qc, qc, qn, qp, qn);
%! assert (y, (1 + 2^-8) + (2 + 2^-8) * 1i);
%! assert (morvik (1, 3, 3, 0, qc, qc, qc, qn, qp, qn), 1);

## ComplexCoefficients divides by 2 + 0i through the full complex reciprocal:
## its zero imaginary part still costs two cross products.
%!test
%! qp = quantum.quantizer ('none');
%! y = morvik (complex (1), complex (2), 3, 0, qc, qc, qc, qn, qp, qn);
%! assert (y, complex (1.5));
%! assert (noperations (qp), 4 + 4);
%! reset (qp);
%! y = morvik (1, 2, 3, complex (0), qc, qc, qc, qn, qp, qn);
%! assert (y, complex (1.5));
%! assert (noperations (qp), 2 + 4);

## The kernels' refusals hold in every complex case.
%!error <The leading denominator coefficient must not be zero\.> morvik (1i, [0 0.5], 1i, [0; 0], qc, qc, qc, qn, qn, qn)
%!error <The leading denominator coefficient must not be zero\.> morvik (1, [0 0.5i], 1, [0; 0], qc, qc, qc, qn, qn, qn)
%!error <The leading denominator coefficient must not be zero\.> morvik (1, [0 0.5], 1i, [0; 0], qc, qc, qc, qn, qn, qn)
%!error <The leading denominator coefficient must not be zero\.> morvik (1, [0 0.5], 1, [1i; 0], qc, qc, qc, qn, qn, qn)
%!error <df2: length\(zi\) must be equal to max\(length\(b\),length\(a\)\)\.> morvik ([1 0.5i], 1, 1, [0; 0; 0], qc, qc, qc, qn, qn, qn)
%!error <df2: length\(zi\)> [y, h, c] = morvik (1, 1, 1i, [0; 0], qc, qc, qc, qn, qn, qn)

## Outputs stay complex, bit for bit, whatever function named complex is
## on the user's path: here one that returns a struct. So do quantize's.
%!test
%! dir = tempname ();
%! mkdir (dir);
%! fid = fopen (fullfile (dir, 'complex.m'), 'w');
%! fprintf (fid, 'function y = complex (varargin)\n  y = struct (''shadowed'', true);\nend\n');
%! fclose (fid);
%! zi = complex ([0; -0], [0; -0]);
%! x = complex (reshape (1:12, [2 3 2]), 0);
%! q = quantum.quantizer ('double');
%! warning ('off', 'Octave:shadowed-function', 'local');
%! addpath (dir);
%! unwind_protect
%!   [y, zf] = morvik ([1 0], 1, [1; 2], zi, q, q, q, q, q, q);
%!   [y3, h, c] = morvik (1, 1, x, zeros (1, 6), q, q, q, q, q, q);
%!   yq = quantize (q, x);
%! unwind_protect_cleanup
%!   rmpath (dir);
%!   unlink (fullfile (dir, 'complex.m'));
%!   rmdir (dir);
%! end_unwind_protect
%! assertSameBits (y, complex ([1; 2], [0; 0]), 'y');
%! assertSameBits (zf, complex ([2; 1], [0; 0]), 'zf');
%! assertSameBits (y3, complex (reshape ([1 2 zeros(1, 10)], [2 3 2]), 0), 'trace y');
%! assertSameBits (h, complex ([0 1 2], [0 0 0]), 'history');
%! assertSameBits (yq, x, 'quantize');
