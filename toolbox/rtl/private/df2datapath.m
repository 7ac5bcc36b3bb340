function dp = df2datapath (name, b, a, xfmt, mfmt, pfmt, sfmt)
  % dp = df2datapath (name, b, a, xfmt, mfmt, pfmt, sfmt): the circuit of
  % one direct-form II section with a unit leading coefficient, as a list
  % of operations that an emitter turns into a hardware language. The
  % formats are those of rtlformat (input, multiplicand, product, sum).
  %
  % Each value is an integer k standing for k * 2^-F, held in W bits, two's
  % complement (or, for a ufixed code, W-1 bits unsigned). Products and sums
  % are exact in as many bits as they need; every rounding, saturation and
  % wrap happens in a 'quant' operation, in the order the model makes them:
  % feedback terms from the highest order down (each multiplicand, product
  % and difference quantized), then the input, then the feed-forward terms
  % from the highest order down, b(1) times the new state last.
  %
  % dp has fields name, xfmt, yfmt, x (the input value), states (the state
  % registers z1, z2, ..., each on the sum format), next (the value that
  % enters z1), y (the output value) and ops (a cell array of operations,
  % each a struct with fields name, op ('mul', 'add', 'sub', 'neg' or
  % 'quant'), args (the operand values), W, F, uns, and for 'mul' the
  % coefficient's odd mantissa m, exponent e and width cw, for 'quant' the
  % format fmt).
  nb = numel (b);  na = numel (a);
  order = max (nb, na) - 1;
  dp.name = name;
  dp.xfmt = xfmt;
  dp.yfmt = sfmt;
  dp.ops = {};
  dp.x = value ('x', xfmt.w + xfmt.uns, xfmt.f, xfmt.uns);
  dp.states = cell (1, order);
  for k = 1:order
    dp.states{k} = value (sprintf ('z%d', k), sfmt.w + sfmt.uns, sfmt.f, sfmt.uns);
  end

  % Feedback: w = x - a(2) z1 - ... - a(na) z(na-1), highest order first.
  w = [];
  for i = na - 1:-1:1
    [dp, p] = term (dp, sprintf ('fb%d', i), a(i + 1), dp.states{i}, mfmt, pfmt);
    if (isempty (w))
      [dp, t] = arith (dp, sprintf ('fb%d_sum', i), 'neg', p);
    else
      [dp, t] = arith (dp, sprintf ('fb%d_sum', i), 'sub', w, p);
    end
    [dp, w] = quant (dp, sprintf ('fb%d_s', i), t, sfmt);
  end
  if (isempty (w))
    t = dp.x;
  else
    [dp, t] = arith (dp, 'w_sum', 'add', w, dp.x);
  end
  [dp, w] = quant (dp, 'w', t, sfmt);
  dp.next = w;

  % Feed-forward: y = b(nb) z(nb-1) + ... + b(2) z1 + b(1) w.
  v = [];
  for j = nb - 1:-1:0
    if (j == 0)
      s = w;
    else
      s = dp.states{j};
    end
    [dp, p] = term (dp, sprintf ('ff%d', j), b(j + 1), s, mfmt, pfmt);
    if (isempty (v))
      t = p;
    else
      [dp, t] = arith (dp, sprintf ('ff%d_sum', j), 'add', v, p);
    end
    [dp, v] = quant (dp, sprintf ('ff%d_s', j), t, sfmt);
  end
  dp.y = v;
end

function v = value (name, W, F, uns)
  v = struct ('name', name, 'W', W, 'F', F, 'uns', uns);
end

function [dp, p] = term (dp, prefix, c, s, mfmt, pfmt)
  % Q_p(c * Q_m(s)).
  [dp, m] = quant (dp, [prefix '_m'], s, mfmt);
  [cm, ce, cw] = dyadicparts (c);
  op = struct ('name', [prefix '_mul'], 'op', 'mul', 'args', {{m}}, ...
               'W', m.W + cw, 'F', m.F - ce, 'uns', false, 'm', cm, 'e', ce, 'cw', cw);
  dp.ops{end + 1} = op;
  [dp, p] = quant (dp, [prefix '_p'], value (op.name, op.W, op.F, false), pfmt);
end

function [dp, v] = arith (dp, name, op, varargin)
  % Exact sum, difference or negation, in one bit more than the widest
  % operand aligned to the finest grid.
  F = max (cellfun (@(u) u.F, varargin));
  W = max (cellfun (@(u) u.W + F - u.F, varargin)) + 1;
  dp.ops{end + 1} = struct ('name', name, 'op', op, 'args', {varargin}, 'W', W, 'F', F, 'uns', false);
  v = value (name, W, F, false);
end

function [dp, v] = quant (dp, name, u, fmt)
  dp.ops{end + 1} = struct ('name', name, 'op', 'quant', 'args', {{u}}, ...
                            'W', fmt.w + fmt.uns, 'F', fmt.f, 'uns', fmt.uns, 'fmt', fmt);
  v = value (name, fmt.w + fmt.uns, fmt.f, fmt.uns);
end
