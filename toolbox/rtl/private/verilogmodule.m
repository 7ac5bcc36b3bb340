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

function lang = verilogmodule ()
  ## lang = verilogmodule (): the Verilog-2001 printers of rtlmodule, which
  ## walks the circuit; see there for what each one prints.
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
  ## restores the net type at its end. Every value is declared where it is
  ## assigned, so that t.decls stays empty.
  lang.comment = '//';
  lang.andOp = ' & ';
  lang.orOp = ' | ';
  lang.zeroBit = '1''b0';
  lang.notOf = @(e) ['~' e];
  lang.anyOf = @(e) ['(|' e ')'];
  lang.allOf = @(e) ['(&' e ')'];
  lang.bit = @(s, i) sprintf ('%s[%d]', s, i);
  lang.slice = @(s, hi, lo) sprintf ('%s[%d:%d]', s, hi, lo);
  lang.zeros = @(bits) sprintf ('%d''b0', bits);
  lang.aligned = @aligned;
  lang.product = @product;
  lang.portProduct = @portProduct;
  lang.roundedUp = @roundedUp;
  lang.narrowed = @narrowed;
  lang.saturated = @saturated;
  lang.toPort = @(name) name;
  lang.assign = @(name) sprintf ('  assign %s = ', name);
  lang.when = @(ind, valid, name, from) {sprintf('%sif (%s) %s <= %s;', ind, valid, name, from)};
  lang.clocked = @clocked;
  lang.clockedIndent = '      ';
  lang.declare = @declare;
  lang.declareBit = @(t, kind, name) addline (t, sprintf ('  %s %s;', kind, name));
  lang.value = @(t, name, W, uns, e) addline (t, sprintf ('  wire %s%s %s = %s;', signedness (uns), ...
                                                          range (W - uns), name, e));
  lang.flag = @(t, name, e) addline (t, sprintf ('  wire %s = %s;', name, e));
  lang.input = @(t, xfmt) t;
  lang.unread = @(t, n, in, bits) addline (t, sprintf ('  wire unused_%s = &{1''b0, %s[%d:%d]};', n, in, ...
                                                       bits(1), bits(2)));
  lang.sectionOutput = @sectionOutput;
  lang.instance = @instance;
  lang.frame = @frame;
endfunction

function t = addline (t, line)
  t.lines{end + 1} = line;
endfunction

function t = declare (t, kind, name, W, uns)
  t.lines{end + 1} = sprintf ('  %s %s%s %s;', kind, signedness (uns), range (W - uns), name);
endfunction

function [t, y] = sectionOutput (t, op)
  t = declare (t, 'wire', op.name, op.W, op.uns);
  y = op.name;
endfunction

function t = instance (t, op, conn)
  conn = cellfun (@(p, s) sprintf ('.%s(%s)', p, s), conn(:, 1)', conn(:, 2)', 'UniformOutput', false);
  conn = strcat ({'    '}, conn, [repmat({','}, 1, numel (conn) - 1), {''}]);
  t.lines(end + 1:end + numel (conn) + 2) = [{sprintf('  %s %s_unit (', op.module, op.name)}, conn, {'  );'}];
endfunction

function L = clocked (reset, enable, body)
  if (isempty (enable))
    resume = '    end else begin';
  else
    resume = sprintf ('    end else if (%s) begin', enable);
  endif
  L = [{'  always @(posedge clk) begin', '    if (rst) begin'}, reset, {resume}, body, {'    end', '  end'}];
endfunction

function text = frame (dp, comment, t)
  L = cellfun (@(c) ['// ' c], comment, 'UniformOutput', false);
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
  L(end + 1:end + numel (t.lines)) = t.lines;
  ## clk drives nothing in a circuit without states, stages or sections.
  if (isempty (dp.states) && dp.latency == 0 && ! any (cellfun (@(op) strcmp (op.op, 'inst'), dp.ops)))
    L{end + 1} = '  wire unused_clk = &{1''b0, clk};';
  endif
  L(end + 1:end + 2) = {'endmodule', '`default_nettype wire'};
  text = [strjoin(L, "\n") "\n"];
endfunction

function e = product (op)
  u = op.args{1};
  e = sprintf ('%s * %s', aligned (alignplan (u, op.W, u.F)), decimal (op.m, op.W));
endfunction

function e = portProduct (op)
  u = op.args{1};  c = op.args{2};
  e = sprintf ('%s * %s', aligned (alignplan (u, op.W, u.F)), aligned (alignplan (c, op.W, c.F)));
endfunction

function e = roundedUp (n, in, Win, d, R)
  e = sprintf ('$signed({%s[%d], %s[%d:%d]}) + $signed({{%d{1''b0}}, %s_up})', in, Win - 1, in, Win - 1, d, R - 1, n);
endfunction

function code = narrowed (r, R, p, fmt)
  if (p.extend)
    code = extended (r, R, p.extendBy);
  else
    code = sprintf ('%s[%d:0]', r, fmt.w - 1);
  endif
endfunction

function code = saturated (n, pos, neg, p, code)
  if (neg)
    code = sprintf ('%s_neg ? %s : %s', n, pattern (p.smallest), code);
  endif
  if (pos)
    code = sprintf ('%s_pos ? %s : %s', n, pattern (p.largest), code);
  endif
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

function e = extended (r, R, by)
  ## r (R bits, signed) with by copies of its sign bit on the left.
  if (by == 0)
    e = r;
  else
    e = sprintf ('{{%d{%s[%d]}}, %s}', by, r, R - 1, r);
  endif
endfunction
