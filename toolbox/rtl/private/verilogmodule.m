function text = verilogmodule (dp, comment)
  % text = verilogmodule (dp, comment): Verilog-2001 for the circuit dp
  % (df2datapath or sosdatapath), as a char row with newlines. comment is a
  % cell array of lines for the header.
  %
  % Ports: clk, rst (synchronous, clears every state), in_valid, x,
  % out_valid, y and one overflow flag per name in dp.flags. The outputs
  % are combinational: y and the flags belong to the sample presented on x
  % while in_valid is high, and the states take it in at the rising edge
  % of clk. Every signal is signed, sized explicitly and used in full, so
  % that a strict lint finds nothing; bits a rounding never reads are
  % gathered into wires named unused_*.
  L = {};
  L(end + 1:end + numel (comment)) = cellfun (@(c) ['// ' c], comment, 'UniformOutput', false);
  ports = {'    input wire clk', '    input wire rst', '    input wire in_valid', ...
           sprintf('    input wire %s%s x', signedness (dp.xfmt.uns), range (dp.xfmt.w)), ...
           '    output wire out_valid', ...
           sprintf('    output wire %s%s y', signedness (dp.yfmt.uns), range (dp.yfmt.w))};
  for k = 1:numel (dp.flags)
    ports{end + 1} = ['    output wire ' dp.flags{k}];
  end
  L{end + 1} = sprintf ('module %s (', dp.name);
  L{end + 1} = strjoin (ports, sprintf (',\n'));
  L{end + 1} = ');';

  for k = 1:numel (dp.states)
    z = dp.states{k};
    L{end + 1} = sprintf ('  reg %s%s %s;', signedness (z.uns), range (z.W - z.uns), z.name);
  end

  flagTerms = cell (size (dp.flags));
  valids = {};
  for k = 1:numel (dp.ops)
    op = dp.ops{k};
    switch (op.op)
      case 'mul'
        u = op.args{1};
        L{end + 1} = sprintf ('  // %s: %.17g = %d * 2^%d', op.name, op.m * 2^op.e, op.m, op.e);
        L{end + 1} = sprintf ('  wire signed %s %s = %s * %d''sb%s;', range (op.W), op.name, ...
                              aligned (alignplan (u, op.W, u.F)), op.W, twosbits (op.m, op.W));
      case {'add', 'sub'}
        u = op.args{1};  v = op.args{2};
        sign = ifelse (strcmp (op.op, 'add'), '+', '-');
        L{end + 1} = sprintf ('  wire signed %s %s = %s %s %s;', range (op.W), op.name, ...
                              aligned (alignplan (u, op.W, op.F)), sign, aligned (alignplan (v, op.W, op.F)));
      case 'neg'
        u = op.args{1};
        L{end + 1} = sprintf ('  wire signed %s %s = -%s;', range (op.W), op.name, ...
                              aligned (alignplan (u, op.W, op.F)));
      case 'quant'
        [lines, ovf] = quantize (op);
        L(end + 1:end + numel (lines)) = lines;
        if (! isempty (ovf))
          j = find (strcmp (dp.flags, op.fmt.flag));
          flagTerms{j}{end + 1} = ovf;
        end
      case 'inst'
        % A section: its output and flags become wires of this module.
        u = op.args{1};
        out = sprintf ('  wire %s%s %s;', signedness (op.uns), range (op.W - op.uns), op.name);
        L{end + 1} = out;
        L{end + 1} = sprintf ('  wire %s_valid;', op.name);
        conn = {'.clk(clk)', '.rst(rst)', '.in_valid(in_valid)', sprintf('.x(%s)', u.name), ...
                sprintf('.out_valid(%s_valid)', op.name), sprintf('.y(%s)', op.name)};
        for j = 1:numel (op.flags)
          L{end + 1} = sprintf ('  wire %s_%s;', op.name, op.flags{j});
          conn{end + 1} = sprintf ('.%s(%s_%s)', op.flags{j}, op.name, op.flags{j});
          t = find (strcmp (dp.flags, op.flags{j}));
          flagTerms{t}{end + 1} = sprintf ('%s_%s', op.name, op.flags{j});
        end
        L{end + 1} = sprintf ('  %s %s_unit (%s);', op.module, op.name, strjoin (conn, ', '));
        valids{end + 1} = [op.name '_valid'];
    end
  end

  if (isempty (valids))
    L{end + 1} = '  assign out_valid = in_valid & ~rst;';
  else
    L{end + 1} = sprintf ('  assign out_valid = %s;', strjoin (valids, ' & '));
  end
  L{end + 1} = sprintf ('  assign y = %s;', dp.y.name);
  for k = 1:numel (dp.flags)
    if (isempty (flagTerms{k}))
      L{end + 1} = sprintf ('  assign %s = 1''b0;', dp.flags{k});
    else
      L{end + 1} = sprintf ('  assign %s = out_valid & (%s);', dp.flags{k}, strjoin (flagTerms{k}, ' | '));
    end
  end

  if (! isempty (dp.states))
    L{end + 1} = '  always @(posedge clk) begin';
    L{end + 1} = '    if (rst) begin';
    for k = 1:numel (dp.states)
      z = dp.states{k};
      L{end + 1} = sprintf ('      %s <= %d''b0;', z.name, z.W - z.uns);
    end
    L{end + 1} = '    end else if (in_valid) begin';
    for k = numel (dp.states):-1:2
      L{end + 1} = sprintf ('      %s <= %s;', dp.states{k}.name, dp.states{k - 1}.name);
    end
    L{end + 1} = sprintf ('      %s <= %s;', dp.states{1}.name, dp.next.name);
    L{end + 1} = '    end';
    L{end + 1} = '  end';
  elseif (isempty (valids))
    L{end + 1} = '  wire unused_clk = &{1''b0, clk};';
  end
  L{end + 1} = 'endmodule';
  text = [strjoin(L, "\n") "\n"];
end

function s = signedness (uns)
  s = ifelse (uns, '', 'signed ');
end

function s = range (W)
  s = sprintf ('[%d:0]', W - 1);
end

function e = aligned (a)
  % The signed expression of the alignplan a.
  parts = {};
  if (a.zeros > 0)
    parts{end + 1} = sprintf ('{%d{1''b0}}', a.zeros);
  elseif (a.signs > 0)
    parts{end + 1} = sprintf ('{%d{%s[%d]}}', a.signs, a.name, a.signBit);
  end
  parts{end + 1} = a.name;
  if (a.shift > 0)
    parts{end + 1} = sprintf ('{%d{1''b0}}', a.shift);
  end
  if (numel (parts) == 1)
    e = a.name;
  else
    e = sprintf ('$signed({%s})', strjoin (parts, ', '));
  end
end

function [L, ovf] = quantize (op)
  % The lines of the quantization op as quantplan lays it out; ovf names
  % the wire that says the rounded value lay outside the range ('' if it
  % never can).
  fmt = op.fmt;  n = op.name;  w = fmt.w;
  p = quantplan (op);
  d = p.shift;
  L = {sprintf('  // %s: %s [%d %d], %s, %s', n, ifelse (fmt.uns, 'ufixed', 'fixed'), w, fmt.f, ...
               fmt.round, fmt.overflow)};
  r = [n '_r'];
  R = p.roundedWidth;
  if (d <= 0)
    L{end + 1} = sprintf ('  wire signed %s %s = %s;', range (R), r, aligned (p.input));
  else
    Win = p.inWidth;
    in = [n '_in'];
    L{end + 1} = sprintf ('  wire signed %s %s = %s;', range (Win), in, aligned (p.input));
    if (! isempty (p.unread))
      L{end + 1} = sprintf ('  wire unused_%s = &{1''b0, %s[%d:%d]};', n, in, p.unread(1), p.unread(2));
    end
    if (isempty (p.roundsUp))
      L{end + 1} = sprintf ('  wire signed %s %s = %s[%d:%d];', range (R), r, in, Win - 1, d);
    else
      half = sprintf ('%s[%d]', in, d - 1);
      below = ifelse (d >= 2, sprintf ('(|%s[%d:0])', in, d - 2), '1''b0');
      nonzero = sprintf ('(|%s[%d:0])', in, d - 1);
      negative = sprintf ('%s[%d]', in, Win - 1);
      switch (p.roundsUp)
        case 'nonzero'
          up = nonzero;
        case 'negative and nonzero'
          up = sprintf ('%s & %s', negative, nonzero);
        case 'half'
          up = half;
        case 'half and (below or positive)'
          up = sprintf ('%s & (%s | ~%s)', half, below, negative);
        case 'half and (below or odd)'
          up = sprintf ('%s & (%s | %s[%d])', half, below, in, d);
      end
      L{end + 1} = sprintf ('  wire %s_up = %s;', n, up);
      L{end + 1} = sprintf ('  wire signed %s %s = $signed({%s, %s[%d:%d]}) + $signed({{%d{1''b0}}, %s_up});', ...
                            range (R), r, negative, in, Win - 1, d, R - 1, n);
    end
  end

  % Range: the rounded integer r (R bits) against the format's.
  sign = sprintf ('%s[%d]', r, R - 1);
  if (! isempty (p.guard))
    guard = sprintf ('%s[%d:%d]', r, p.guard(1), p.guard(2));
  end
  pos = '';  neg = '';
  if (strcmp (p.above, 'nonnegative and a guard bit set'))
    pos = sprintf ('~%s & (|%s)', sign, guard);
  end
  switch (p.below)
    case 'negative'
      neg = sign;
    case 'negative and a guard bit clear'
      neg = sprintf ('%s & ~(&%s)', sign, guard);
  end
  if (p.extend)
    code = extended (r, R, p.extendBy);
  else
    code = sprintf ('%s[%d:0]', r, w - 1);
  end
  terms = {};
  if (! isempty (pos))
    L{end + 1} = sprintf ('  wire %s_pos = %s;', n, pos);
    terms{end + 1} = [n '_pos'];
  end
  if (! isempty (neg))
    L{end + 1} = sprintf ('  wire %s_neg = %s;', n, neg);
    terms{end + 1} = [n '_neg'];
  end
  if (p.saturate)
    if (! isempty (neg))
      code = sprintf ('%s_neg ? %d''b%s : %s', n, w, p.smallest, code);
    end
    if (! isempty (pos))
      code = sprintf ('%s_pos ? %d''b%s : %s', n, w, p.largest, code);
    end
  end
  L{end + 1} = sprintf ('  wire %s%s %s = %s;', signedness (fmt.uns), range (w), n, code);
  if (isempty (terms))
    ovf = '';
  else
    ovf = [n '_ovf'];
    L{end + 1} = sprintf ('  wire %s = %s;', ovf, strjoin (terms, ' | '));
  end
end

function e = extended (r, R, by)
  % r (R bits, signed) with by copies of its sign bit on the left.
  if (by == 0)
    e = r;
  else
    e = sprintf ('{{%d{%s[%d]}}, %s}', by, r, R - 1, r);
  end
end
