## Copyright (C) 2026 The morvik developers
##
## This program is free software: you can redistribute it and/or modify
## it under the terms of the GNU General Public License as published by
## the Free Software Foundation, either version 3 of the License, or
## (at your option) any later version.
##
## This program is distributed in the hope that it will be useful,
## but WITHOUT ANY WARRANTY; without even the implied warranty of
## MERCHANTABILITY or FITNESS FOR A PARTICULAR PURPOSE.  See the
## GNU General Public License for more details.
##
## You should have received a copy of the GNU General Public License
## along with this program; see the file COPYING.  If not, see
## <https://www.gnu.org/licenses/>.

## -*- texinfo -*-
## @deftypefn {} {} morvikCallsInHex ()
## Print, as hex of doubles, the results of a few @code{morvik} calls that
## cover the real and the complex kernels, normal and trace mode, and a
## quantizer of each class.  Two installations of morvik must print the
## same text.
## @end deftypefn

function morvikCallsInHex ()
  qcoef = quantum.quantizer ('fixed', 'round', 'saturate', [16 14]);
  qmult = quantum.quantizer ('fixed', 'convergent', 'saturate', [16 13]);
  qprod = quantum.quantizer ('fixed', 'floor', 'wrap', [32 30]);
  qsum = quantum.quantizer ('fixed', 'nearest', 'saturate', [40 30]);
  qunit = quantum.unitquantizer ('fixed', 'round', 'saturate', [16 15]);
  b = quantize (qcoef, [0.2 0.4 0.2]);
  a = quantize (qcoef, [1 -0.7 0.3]);
  n = (0:63)';
  x = quantize (qmult, 0.6 * sin (0.3 * n) + 0.3 * cos (2.1 * n));
  [y, zf] = morvik (b, a, [x, -x], zeros (3, 2), qcoef, qcoef, qcoef, qmult, qprod, qsum);
  yc = morvik (b, a, x + 1i * flipud (x), zeros (3, 1), qcoef, qcoef, qcoef, qmult, qprod, qsum);
  [yt, history, counts] = morvik (b, a, 4 * x, zeros (3, 1), qunit, qcoef, qcoef, qunit, qprod, qsum);
  values = {y, zf, real(yc), imag(yc), yt, history, counts, quantize(qunit, [1 - 2^-17, 0.3])};
  for k = 1:numel (values)
    printf ('%s\n', cellstr (num2hex (values{k}(:))){:});
  endfor
endfunction
