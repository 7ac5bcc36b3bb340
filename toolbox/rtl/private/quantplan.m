function p = quantplan (op)
  % p = quantplan (op): how the circuit carries out the 'quant' operation op
  % of a datapath description, in terms that any hardware language can
  % spell, so that an emitter only prints it. Every choice of widths,
  % rounding, range checks, saturation and sign extension is made here.
  %
  % Rounding: the input u = op.args{1} (an integer k standing for
  % k * 2^-u.F) is carried as input (an alignplan of inWidth bits); shift
  % bits are dropped (shift <= 0: none, the value is exact on the format's
  % grid after a left shift by -shift, which input makes) and, unless the
  % round mode is floor, one is added when roundsUp says so ('' for floor
  % or no dropped bits, else the rule: 'nonzero', 'negative and nonzero',
  % 'half', 'half and (below or positive)', 'half and (below or odd)', over
  % the dropped bits, the half bit being the highest of them); unread is
  % [high low], the dropped bits that no rule reads, or empty. The rounded
  % integer r has roundedWidth bits, the carry included.
  %
  % Range: r overflows above when the rule above holds, below when below
  % does; a rule is '' when r's width cannot reach that side. above is
  % 'nonnegative and a guard bit set'; below is 'negative' for a ufixed
  % format and 'negative and a guard bit clear' for a fixed one. The guard
  % bits are r's bits guard(1) down to guard(2), under r's sign bit: a code
  % within the range has them all equal to that sign (the code's own sign
  % bit among them for fixed).
  %
  % Code: with saturate, an overflow above gives the w-bit pattern largest
  % and one below smallest; otherwise (and with wrap) the code is r's low w
  % bits, or, when r is narrower than the code (extend), r with extendBy
  % copies of its sign bit on the left.
  u = op.args{1};  fmt = op.fmt;  w = fmt.w;
  p.shift = u.F - fmt.f;
  p.roundsUp = '';
  p.unread = [];
  if (p.shift <= 0)
    p.inWidth = u.W - p.shift;
    p.input = alignplan (u, p.inWidth, fmt.f);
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
      p.roundedWidth = p.roundedWidth + 1;   % room for the carry
      if (strcmp (fmt.round, 'nearest') && p.shift >= 2)
        p.unread = [p.shift - 2, 0];         % only the half bit is read
      end
    end
  end

  R = p.roundedWidth;
  p.above = '';
  p.below = '';
  p.guard = [];
  if (fmt.uns)
    p.below = 'negative';                    % r may be negative
    if (R >= w + 2)                          % r can exceed 2^w - 1
      p.above = 'nonnegative and a guard bit set';
      p.guard = [R - 2, w];
    end
    p.largest = repmat ('1', 1, w);
    p.smallest = repmat ('0', 1, w);
    p.extend = R < w + 1;
  else
    if (R > w)
      p.above = 'nonnegative and a guard bit set';
      p.below = 'negative and a guard bit clear';
      p.guard = [R - 2, w - 1];
    end
    p.largest = ['0' repmat('1', 1, w - 1)];
    p.smallest = ['1' repmat('0', 1, w - 1)];
    p.extend = R < w;
  end
  p.extendBy = max (w - R, 0);
  p.saturate = strcmp (fmt.overflow, 'saturate');
end
