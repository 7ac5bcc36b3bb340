function p = quantplan (op)
  % p = quantplan (op): how the circuit carries out the 'quant' operation op
  % of a datapath description, in terms that any hardware language can
  % spell: the input u = op.args{1} (an integer k standing for k * 2^-u.F)
  % is aligned to inWidth bits; shift bits are dropped (shift <= 0: none,
  % the value is exact on the format's grid after a left shift by -shift)
  % and, unless the round mode is floor, one is added when roundsUp says
  % so; the rounded integer r has roundedWidth bits; it overflows above
  % when checkHigh and r exceeds the format's largest code (the check is
  % left out when r's width cannot reach it), below when r is under the
  % smallest, which an unsigned format's r always can be and a signed
  % format's only when checkHigh, and the code kept is r's low w bits,
  % sign-extended first when r is narrower (extend).
  %
  % Fields: shift, inWidth, roundedWidth, roundsUp ('' for floor or no
  % dropped bits, else the rule: 'nonzero', 'negative and nonzero', 'half',
  % 'half and (below or positive)', 'half and (below or odd)'), readsBelow
  % (the rule reads the dropped bits under the half bit), readsDropped (the
  % rule reads the dropped bits at all), checkHigh, extend.
  u = op.args{1};  fmt = op.fmt;  w = fmt.w;
  p.shift = u.F - fmt.f;
  p.roundsUp = '';
  p.readsDropped = false;
  p.readsBelow = false;
  if (p.shift <= 0)
    p.inWidth = u.W - p.shift;
    p.roundedWidth = p.inWidth;
  else
    p.inWidth = max (u.W, p.shift + 1);
    p.roundedWidth = p.inWidth - p.shift;
    rules = struct ('floor', '', 'ceil', 'nonzero', 'fix', 'negative and nonzero', 'nearest', 'half', ...
                    'round', 'half and (below or positive)', 'convergent', 'half and (below or odd)');
    p.roundsUp = rules.(fmt.round);
    if (! isempty (p.roundsUp))
      p.roundedWidth = p.roundedWidth + 1;   % room for the carry
      p.readsDropped = true;
      p.readsBelow = ! strcmp (fmt.round, 'nearest');
    end
  end
  R = p.roundedWidth;
  if (fmt.uns)
    p.checkHigh = R >= w + 2;       % r can exceed 2^w - 1
    p.extend = R < w + 1;
  else
    p.checkHigh = R > w;            % r can leave the range on either side
    p.extend = R < w;
  end
end
