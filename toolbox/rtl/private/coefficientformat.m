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

## cfmt = coefficientformat (fn, qcoef, opts): the format of the
## coefficient inputs when option CoefficientPorts is true (that of qcoef,
## which must then be fixed or ufixed, and the coefficients on its grid),
## else empty.
function cfmt = coefficientformat (fn, qcoef, opts)
  cfmt = [];
  if (opts.CoefficientPorts)
    if (opts.CoefficientsAsGiven)
      error ('morvik:rtl', ['%s: coefficient inputs hold values of the coefficient format: ' ...
                            '''CoefficientPorts'' does not go with ''CoefficientsAsGiven'''], fn);
    endif
    cfmt = rtlformat (qcoef, 'coefficient');
  endif
endfunction
