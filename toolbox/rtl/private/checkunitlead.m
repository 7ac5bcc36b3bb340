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

## checkunitlead (fn, what, a1, qcoef): refuses a leading denominator
## coefficient that morvik would divide by: one that is neither exactly 1
## nor strictly within twice eps(qcoef) of 1 (a band that is empty when
## qcoef quantizes nothing). a1 - 1 is exact for a1 near 1, so the test is
## exact.
function checkunitlead (fn, what, a1, qcoef)
  e = eps (qcoef);
  if (! (a1 == 1 || abs (a1 - 1) < 2 * e))
    error (['%s: the leading denominator coefficient %s = %.17g must be 1 or lie strictly within ' ...
            '2*eps(qcoef) = %g of 1: the hardware normalises it to 1 and divides by nothing; ' ...
            'scale the coefficients by 1/%s and quantize them again'], fn, what, a1, 2 * e, what);
  endif
endfunction
