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

function text = verilogmodule (dp, comment)
  ## text = verilogmodule (dp, comment): Verilog-2001 for the circuit dp
  ## (df2datapath or sosdatapath), as a char row with newlines. comment is a
  ## cell array of lines for the header.
  ##
  ## Ports: clk, rst (synchronous, clears every state and register), in_valid,
  ## x, out_valid, y and one overflow flag per name in dp.flags. Without
  ## register stages the outputs are combinational: y and the flags belong
  ## to the sample presented on x while in_valid is high, and the states
  ## take it in at the rising edge of clk; each stage (op 'stage') delays
  ## them, with out_valid, by one clock cycle. Every signal is signed, sized explicitly and used in full, so
  ## that a strict lint finds nothing; bits a rounding never reads are
  ## gathered into wires named unused_*. Constants are signed decimals, and
  ## lines keep to 100 characters where names allow. The file sets
  ## `timescale (so that a bench of any time unit can be compiled with it)
  ## and `default_nettype none (so that a misspelt name is an error), and
  ## restores the net type at its end.
  L = {};
  L(end + 1:end + numel (comment)) = cellfun (@(c) ['// ' c], comment, 'UniformOutput', false);
  L(end + 1:end + 2) = {'`timescale 1ns / 1ps', '`default_nettype none'};
  ports = {'    input wire clk', '    input wire rst', '    input wire in_valid', ...
           sprintf('    input wire %s%s x', signedness (dp.xfmt.uns), range (dp.xfmt.w))};
  for k = 1:numel (dp.coefs)
    c = dp.coefs{k};
    ports{end + 1} = sprintf ('    input wire %s%s %s', signedness (c.uns), range (c.W - c.uns), c.name);
  endfor
  ports = [ports, { ...
           '    output wire out_valid', ...
           sprintf('    output wire %s%s y', signedness (dp.yfmt.uns), range (dp.yfmt.w))}];
  for k = 1:numel (dp.flags)
    ports{end + 1} = ['    output wire ' dp.flags{k}];
  endfor
  L{end + 1} = sprintf ('module %s (', dp.name);
  L{end + 1} = strjoin (ports, sprintf (',\n'));
  L{end + 1} = ');';

  for k = 1:numel (dp.states)
    z = dp.states{k};
    L{end + 1} = sprintf ('  reg %s%s %s;', signedness (z.uns), range (z.W - z.uns), z.name);
  endfor

  ## valid names the signal that says the values at this point of the
  ## circuit belong to a sample: in_valid at the input, then each section's
  ## out_valid and each stage's valid. flagTerms gathers, per flag, the
  ## overflow wires of the same sample up to this point.
  flagTerms = cell (size (dp.flags));
  valid = 'in_valid';
  for k = 1:numel (dp.ops)
    op = dp.ops{k};
    switch (op.op)
      case 'mul'
        u = op.args{1};
        L{end + 1} = sprintf ('  // %s: %.17g = %d * 2^%d', op.name, op.m * 2^op.e, op.m, op.e);
        L{end + 1} = sprintf ('  wire signed %s %s = %s * %s;', range (op.W), op.name, ...
                              aligned (alignplan (u, op.W, u.F)), decimal (op.m, op.W));
      case 'mulport'
        u = op.args{1};  c = op.args{2};
        L{end + 1} = sprintf ('  wire signed %s %s = %s * %s;', range (op.W), op.name, ...
                              aligned (alignplan (u, op.W, u.F)), aligned (alignplan (c, op.W, c.F)));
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
        endif
      case 'inst'
        ## A section: its output and flags become wires of this module.
        u = op.args{1};
        out = sprintf ('  wire %s%s %s;', signedness (op.uns), range (op.W - op.uns), op.name);
        L{end + 1} = out;
        L{end + 1} = sprintf ('  wire %s_valid;', op.name);
        conn = {'.clk(clk)', '.rst(rst)', sprintf('.in_valid(%s)', valid), sprintf('.x(%s)', u.name), ...
                sprintf('.out_valid(%s_valid)', op.name), sprintf('.y(%s)', op.name)};
        for j = 1:numel (op.coefs)
          conn{end + 1} = sprintf ('.%s(%s)', op.coefs{j}, op.coefPorts{j});
        endfor
        for j = 1:numel (op.flags)
          L{end + 1} = sprintf ('  wire %s_%s;', op.name, op.flags{j});
          conn{end + 1} = sprintf ('.%s(%s_%s)', op.flags{j}, op.name, op.flags{j});
          t = find (strcmp (dp.flags, op.flags{j}));
          flagTerms{t}{end + 1} = sprintf ('%s_%s', op.name, op.flags{j});
        endfor
        conn = strcat ({'    '}, conn, [repmat({','}, 1, numel (conn) - 1), {''}]);
        L(end + 1:end + numel (conn) + 2) = [{sprintf('  %s %s_unit (', op.module, op.name)}, conn, {'  );'}];
        valid = [op.name '_valid'];
      case 'stage'
        [lines, flagTerms] = stage (op, valid, dp.flags, flagTerms);
        L(end + 1:end + numel (lines)) = lines;
        valid = [op.name '_valid'];
    endswitch
  endfor

  ## While rst is high out_valid is low: the samples in flight are dropped.
  ## A section's own out_valid says so already.
  if (any (strcmp (dp.ops{end}.op, {'inst', 'quant'})) && ! strcmp (valid, 'in_valid'))
    L{end + 1} = sprintf ('  assign out_valid = %s;', valid);
  else
    L{end + 1} = sprintf ('  assign out_valid = %s & ~rst;', valid);
  endif
  L{end + 1} = sprintf ('  assign y = %s;', dp.y.name);
  for k = 1:numel (dp.flags)
    if (isempty (flagTerms{k}))
      L{end + 1} = sprintf ('  assign %s = 1''b0;', dp.flags{k});
    else
      lines = wrapjoin (sprintf ('  assign %s = out_valid & (', dp.flags{k}), flagTerms{k}, ' | ', ');', ...
                        '    ');
      L(end + 1:end + numel (lines)) = lines;
    endif
  endfor

  if (! isempty (dp.states))
    L{end + 1} = '  always @(posedge clk) begin';
    L{end + 1} = '    if (rst) begin';
    for k = 1:numel (dp.states)
      z = dp.states{k};
      L{end + 1} = sprintf ('      %s <= %d''b0;', z.name, z.W - z.uns);
    endfor
    L{end + 1} = '    end else if (in_valid) begin';
    for k = numel (dp.states):-1:2
      L{end + 1} = sprintf ('      %s <= %s;', dp.states{k}.name, dp.states{k - 1}.name);
    endfor
    L{end + 1} = sprintf ('      %s <= %s;', dp.states{1}.name, dp.next.name);
    L{end + 1} = '    end';
    L{end + 1} = '  end';
  elseif (dp.latency == 0 && ! any (cellfun (@(op) strcmp (op.op, 'inst'), dp.ops)))
    L{end + 1} = '  wire unused_clk = &{1''b0, clk};';
  endif
  L(end + 1:end + 2) = {'endmodule', '`default_nettype wire'};
  text = [strjoin(L, "\n") "\n"];
endfunction

function [L, flagTerms] = stage (op, valid, flags, flagTerms)
  ## The register stage op: its value, its valid and the flags gathered so
  ## far, each flag registered for the sample it belongs to; rst clears
  ## them. Returns the lines and the flag terms that follow the stage.
  u = op.args{1};  n = op.name;
  L = {sprintf('  // %s: a register stage', n), ...
       sprintf('  reg %s%s %s;', signedness (u.uns), range (u.W - u.uns), n), ...
       sprintf('  reg %s_valid;', n)};
  held = find (! cellfun (@isempty, flagTerms));
  for j = held
    L{end + 1} = sprintf ('  reg %s_%s;', n, flags{j});
  endfor
  L(end + 1:end + 2) = {'  always @(posedge clk) begin', '    if (rst) begin'};
  L{end + 1} = sprintf ('      %s <= %d''b0;', n, u.W - u.uns);
  L{end + 1} = sprintf ('      %s_valid <= 1''b0;', n);
  for j = held
    L{end + 1} = sprintf ('      %s_%s <= 1''b0;', n, flags{j});
  endfor
  L{end + 1} = '    end else begin';
  L{end + 1} = sprintf ('      %s_valid <= %s;', n, valid);
  for j = held
    lines = wrapjoin (sprintf ('      %s_%s <= %s & (', n, flags{j}, valid), flagTerms{j}, ' | ', ');', ...
                      '          ');
    L(end + 1:end + numel (lines)) = lines;
    flagTerms{j} = {sprintf('%s_%s', n, flags{j})};
  endfor
  L{end + 1} = sprintf ('      if (%s) %s <= %s;', valid, n, u.name);
  L(end + 1:end + 2) = {'    end', '  end'};
endfunction

function s = decimal (m, W)
  ## The integer m as a W-bit signed decimal constant.
  if (m < 0)
    s = sprintf ('(-%d''sd%d)', W, -m);
  else
    s = sprintf ('%d''sd%d', W, m);
  endif
endfunction

function e = pattern (bits)
  ## The bit string bits as runs of equal bits: {15{1'b1}} for fifteen ones.
  runs = {};
  k = 1;
  while (k <= numel (bits))
    n = find ([bits(k:end), 'x'] != bits(k), 1) - 1;
    if (n == 1)
      runs{end + 1} = sprintf ('1''b%c', bits(k));
    else
      runs{end + 1} = sprintf ('{%d{1''b%c}}', n, bits(k));
    endif
    k = k + n;
  endwhile
  if (numel (runs) == 1)
    e = runs{1};
  else
    e = sprintf ('{%s}', strjoin (runs, ', '));
  endif
endfunction

function s = signedness (uns)
  s = ifelse (uns, '', 'signed ');
endfunction

function s = range (W)
  s = sprintf ('[%d:0]', W - 1);
endfunction

function e = aligned (a)
  ## The signed expression of the alignplan a.
  parts = {};
  if (a.zeros > 0)
    parts{end + 1} = sprintf ('{%d{1''b0}}', a.zeros);
  elseif (a.signs > 0)
    parts{end + 1} = sprintf ('{%d{%s[%d]}}', a.signs, a.name, a.signBit);
  endif
  parts{end + 1} = a.name;
  if (a.shift > 0)
    parts{end + 1} = sprintf ('{%d{1''b0}}', a.shift);
  endif
  if (numel (parts) == 1)
    e = a.name;
  else
    e = sprintf ('$signed({%s})', strjoin (parts, ', '));
  endif
endfunction

function [L, ovf] = quantize (op)
  ## The lines of the quantization op as quantplan lays it out; ovf names
  ## the wire that says the rounded value lay outside the range ('' if it
  ## never can).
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
    endif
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
      endswitch
      L{end + 1} = sprintf ('  wire %s_up = %s;', n, up);
      L{end + 1} = sprintf ('  wire signed %s %s = $signed({%s, %s[%d:%d]}) + $signed({{%d{1''b0}}, %s_up});', ...
                            range (R), r, negative, in, Win - 1, d, R - 1, n);
    endif
  endif

  ## Range: the rounded integer r (R bits) against the format's.
  sign = sprintf ('%s[%d]', r, R - 1);
  if (! isempty (p.guard))
    guard = sprintf ('%s[%d:%d]', r, p.guard(1), p.guard(2));
  endif
  pos = '';  neg = '';
  if (strcmp (p.above, 'nonnegative and a guard bit set'))
    pos = sprintf ('~%s & (|%s)', sign, guard);
  endif
  switch (p.below)
    case 'negative'
      neg = sign;
    case 'negative and a guard bit clear'
      neg = sprintf ('%s & ~(&%s)', sign, guard);
  endswitch
  if (p.extend)
    code = extended (r, R, p.extendBy);
  else
    code = sprintf ('%s[%d:0]', r, w - 1);
  endif
  terms = {};
  if (! isempty (pos))
    L{end + 1} = sprintf ('  wire %s_pos = %s;', n, pos);
    terms{end + 1} = [n '_pos'];
  endif
  if (! isempty (neg))
    L{end + 1} = sprintf ('  wire %s_neg = %s;', n, neg);
    terms{end + 1} = [n '_neg'];
  endif
  if (p.saturate)
    if (! isempty (neg))
      code = sprintf ('%s_neg ? %s : %s', n, pattern (p.smallest), code);
    endif
    if (! isempty (pos))
      code = sprintf ('%s_pos ? %s : %s', n, pattern (p.largest), code);
    endif
  endif
  L{end + 1} = sprintf ('  wire %s%s %s = %s;', signedness (fmt.uns), range (w), n, code);
  if (isempty (terms))
    ovf = '';
  else
    ovf = [n '_ovf'];
    L{end + 1} = sprintf ('  wire %s = %s;', ovf, strjoin (terms, ' | '));
  endif
endfunction

function e = extended (r, R, by)
  ## r (R bits, signed) with by copies of its sign bit on the left.
  if (by == 0)
    e = r;
  else
    e = sprintf ('{{%d{%s[%d]}}, %s}', by, r, R - 1, r);
  endif
endfunction
