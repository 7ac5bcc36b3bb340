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

## checkcoefgrid (fn, what, c, names, qcoef): refuses coefficients c that
## qcoef would change: morvik takes the coefficients as they are, and one
## that is not a value of qcoef's format becomes a constant as wide as its
## binary expansion, which is seldom what was meant. names{k} is how the
## message names c(k); what names the whole (b, a or sos). quantize runs
## on a copy of qcoef, whose counts are left as they are.
function checkcoefgrid (fn, what, c, names, qcoef)
  q = rtlclone (qcoef);
  cleanup = onCleanup (@() delete (q));
  on = quantize (q, c);
  off = find (typecast (on(:), 'uint64') != typecast (c(:), 'uint64'), 1);
  if (! isempty (off))
    error ('morvik:rtl', ['%s: %s = %.17g is not a value of the coefficient format (%s): quantize %s ' ...
                          'with qcoef first, or pass ''CoefficientsAsGiven'', true to take the ' ...
                          'coefficients as they are'], fn, names{off}, c(off), quantizertext (qcoef), what);
  endif
endfunction

function s = quantizertext (q)
  if (any (strcmp (q.Mode, {'fixed', 'ufixed'})))
    s = sprintf ('%s [%d %d]', q.Mode, q.Format(1), q.Format(2));
  else
    s = q.Mode;
  endif
endfunction
