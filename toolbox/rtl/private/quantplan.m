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

function p = quantplan (op)
  ## p = quantplan (op): how the circuit carries out the 'quant' operation op
  ## of a datapath description, in terms that any hardware language can
  ## spell, so that an emitter only prints it. Every choice of widths,
  ## rounding, range checks, saturation and sign extension is made here.
  ##
  ## Rounding: the input u = op.args{1} (an integer k standing for
  ## k * 2^-u.F) is carried as input (an alignplan of inWidth bits); shift
  ## bits are dropped (shift <= 0: none, the value is exact on the format's
  ## grid after a left shift by -shift, which input makes) and, unless the
  ## round mode is floor, one is added when roundsUp says so ('' for floor
  ## or no dropped bits, else the rule: 'nonzero', 'negative and nonzero',
  ## 'half', 'half and (below or positive)', 'half and (below or odd)', over
  ## the dropped bits, the half bit being the highest of them); unread is
  ## [high low], the dropped bits that no rule reads, or empty. The rounded
  ## integer r has roundedWidth bits, the carry included.
  ##
  ## Range: r overflows above when the rule above holds, below when below
  ## does; a rule is '' when r's width cannot reach that side. above is
  ## 'nonnegative and a guard bit set'; below is 'negative' for a ufixed
  ## format and 'negative and a guard bit clear' for a fixed one. The guard
  ## bits are r's bits guard(1) down to guard(2), under r's sign bit: a code
  ## within the range has them all equal to that sign (the code's own sign
  ## bit among them for fixed).
  ##
  ## Code: with saturate, an overflow above gives the w-bit pattern largest
  ## and one below smallest; otherwise (and with wrap) the code is r's low w
  ## bits, or, when r is narrower than the code (extend), r with extendBy
  ## copies of its sign bit on the left.
  u = op.args{1};  fmt = op.fmt;  w = fmt.w;
  ## Far-off grids (a coefficient of 2^-1074 or 2^1000, say) would need
  ## shifts of a thousand bits; a shorter shift gives the same code and the
  ## same overflow. Dropping more than u.W + 1 bits leaves a magnitude below
  ## a quarter of the format's step whatever u is, which every round mode
  ## turns into -1, 0 or 1 by u's sign and whether it is zero alone; a left
  ## shift by more than w + 1 bits puts every nonzero u out of range and
  ## leaves the low w bits zero.
  p.shift = min (u.F - fmt.f, u.W + 1);
  p.shift = max (p.shift, -(w + 1));
  p.roundsUp = '';
  p.unread = [];
  if (p.shift <= 0)
    p.inWidth = u.W - p.shift;
    p.input = alignplan (u, p.inWidth, u.F - p.shift);
    p.roundedWidth = p.inWidth;
  else
    p.inWidth = max (u.W, p.shift + 1);
    p.input = alignplan (u, p.inWidth, u.F);
    p.roundedWidth = p.inWidth - p.shift;
    rules = struct ('floor', '', 'ceil', 'nonzero', 'fix', 'negative and nonzero', 'nearest', 'half', ...
                    'round', 'half and (below or positive)', 'convergent', 'half and (below or odd)');
    p.roundsUp = rules.(fmt.round);
    if (isempty (p.roundsUp))
      p.unread = [p.shift - 1, 0];
    else
      p.roundedWidth = p.roundedWidth + 1;   ## room for the carry
      if (strcmp (fmt.round, 'nearest') && p.shift >= 2)
        p.unread = [p.shift - 2, 0];         ## only the half bit is read
      endif
    endif
  endif

  R = p.roundedWidth;
  p.above = '';
  p.below = '';
  p.guard = [];
  if (fmt.uns)
    p.below = 'negative';                    ## r may be negative
    if (R >= w + 2)                          ## r can exceed 2^w - 1
      p.above = 'nonnegative and a guard bit set';
      p.guard = [R - 2, w];
    endif
    p.largest = repmat ('1', 1, w);
    p.smallest = repmat ('0', 1, w);
    p.extend = R < w + 1;
  else
    if (R > w)
      p.above = 'nonnegative and a guard bit set';
      p.below = 'negative and a guard bit clear';
      p.guard = [R - 2, w - 1];
    endif
    p.largest = ['0' repmat('1', 1, w - 1)];
    p.smallest = ['1' repmat('0', 1, w - 1)];
    p.extend = R < w;
  endif
  p.extendBy = max (w - R, 0);
  p.saturate = strcmp (fmt.overflow, 'saturate');
endfunction
