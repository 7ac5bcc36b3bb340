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

## lang = vhdlmodule (): the VHDL-2008 (numeric_std) printers of
## rtlmodule, which walks the circuit; see there for what each one prints.
## The design is an entity with the ports of the Verilog module and an
## architecture that carries out the same plans (quantplan, alignplan) with
## the same names: its signals are declared in t.decls, its statements go
## in t.lines.
##
## Ports are std_logic and std_logic_vector (x and y hold the codes, two's
## complement for fixed formats); inside, every value is a signed signal,
## or unsigned for a ufixed code, sized explicitly. rst is synchronous and
## clears every state and register.
function lang = vhdlmodule ()
  lang.comment = '--';
  lang.andOp = ' and ';
  lang.orOp = ' or ';
  lang.zeroBit = '''0''';
  lang.notOf = @(e) ['not ' e];
  lang.anyOf = @(e) ['(or ' e ')'];
  lang.allOf = @(e) ['(and ' e ')'];
  lang.bit = @(s, i) sprintf ('%s(%d)', s, i);
  lang.slice = @(s, hi, lo) sprintf ('%s(%d downto %d)', s, hi, lo);
  lang.zeros = @(bits) '(others => ''0'')';
  lang.aligned = @aligned;
  lang.product = @product;
  lang.portProduct = @portProduct;
  lang.roundedUp = @(n, in, Win, d, R) sprintf ('resize(%s(%d downto %d), %d) + signed''(''0'' & %s_up)', ...
                                               in, Win - 1, d, R, n);
  lang.narrowed = @narrowed;
  lang.saturated = @saturated;
  lang.toPort = @(name) sprintf ('std_logic_vector(%s)', name);
  lang.assign = @(name) sprintf ('  %s <= ', name);
  lang.when = @(ind, valid, name, from) {sprintf('%sif %s = ''1'' then', ind, valid), ...
                                         sprintf('%s  %s <= %s;', ind, name, vhdlname (from)), [ind 'end if;']};
  lang.clocked = @clocked;
  lang.clockedIndent = '        ';
  lang.declare = @(t, kind, name, W, uns) adddecl (t, declare (name, W, uns));
  lang.declareBit = @(t, kind, name) adddecl (t, bitsignal (name));
  lang.value = @(t, name, W, uns, e) addline (adddecl (t, declare (name, W, uns)), sprintf ('  %s <= %s;', name, e));
  lang.flag = @(t, name, e) addline (adddecl (t, bitsignal (name)), sprintf ('  %s <= %s;', name, e));
  lang.input = @input;
  lang.unread = @(t, n, in, bits) t;
  lang.sectionOutput = @sectionOutput;
  lang.instance = @instance;
  lang.frame = @frame;
endfunction

function t = addline (t, line)
  t.lines{end + 1} = line;
endfunction

function t = adddecl (t, decl)
  t.decls{end + 1} = decl;
endfunction

function d = bitsignal (name)
  d = sprintf ('  signal %s : std_logic;', name);
endfunction

function t = input (t, xfmt)
  ## The input code as a number.
  t.decls{end + 1} = declare ('x_code', xfmt.w + xfmt.uns, xfmt.uns);
  t.lines{end + 1} = sprintf ('  x_code <= %s(x);', numbertype (xfmt.uns));
endfunction

function [t, y] = sectionOutput (t, op)
  ## The section's output code, and that code as a number of this circuit.
  y = [op.name '_y'];
  t.decls{end + 1} = sprintf ('  signal %s : std_logic_vector(%d downto 0);', y, op.W - op.uns - 1);
  t.decls{end + 1} = declare (op.name, op.W, op.uns);
endfunction

function t = instance (t, op, conn)
  conn = cellfun (@(p, s) sprintf ('%s => %s', p, s), conn(:, 1)', conn(:, 2)', 'UniformOutput', false);
  conn = strcat ({'      '}, conn, [repmat({','}, 1, numel (conn) - 1), {''}]);
  t.lines(end + 1:end + numel (conn) + 3) = [{sprintf('  %s_unit : entity work.%s', op.name, op.module), ...
                                              '    port map ('}, conn, {'    );'}];
  t.lines{end + 1} = sprintf ('  %s <= %s(%s_y);', op.name, numbertype (op.uns), op.name);
endfunction

function L = clocked (reset, enable, body)
  if (isempty (enable))
    resume = '      else';
  else
    resume = sprintf ('      elsif %s = ''1'' then', enable);
  endif
  L = [{'  process (clk)', '  begin', '    if rising_edge(clk) then', '      if rst = ''1'' then'}, reset, ...
       {resume}, body, {'      end if;', '    end if;', '  end process;'}];
endfunction

function text = frame (dp, comment, t)
  ports = {'    clk : in std_logic', '    rst : in std_logic', '    in_valid : in std_logic', ...
           sprintf('    x : in std_logic_vector(%d downto 0)', dp.xfmt.w - 1)};
  for k = 1:numel (dp.coefs)
    ports{end + 1} = sprintf ('    %s : in std_logic_vector(%d downto 0)', dp.coefs{k}.name, ...
                              dp.coefs{k}.W - dp.coefs{k}.uns - 1);
  endfor
  ports = [ports, { ...
           '    out_valid : out std_logic', ...
           sprintf('    y : out std_logic_vector(%d downto 0)', dp.yfmt.w - 1)}];
  for k = 1:numel (dp.flags)
    ports{end + 1} = sprintf ('    %s : out std_logic', dp.flags{k});
  endfor
  ports = strcat (ports, [repmat({';'}, 1, numel (ports) - 1), {''}]);
  L = cellfun (@(c) ['-- ' c], comment, 'UniformOutput', false);
  L(end + 1:end + 4) = {'library ieee;', 'use ieee.std_logic_1164.all;', 'use ieee.numeric_std.all;', ''};
  L(end + 1:end + 2) = {sprintf('entity %s is', dp.name), '  port ('};
  L(end + 1:end + numel (ports)) = ports;
  L(end + 1:end + 3) = {'  );', sprintf('end entity %s;', dp.name), ''};
  L{end + 1} = sprintf ('architecture rtl of %s is', dp.name);
  L(end + 1:end + numel (t.decls)) = t.decls;
  L{end + 1} = 'begin';
  L(end + 1:end + numel (t.lines)) = t.lines;
  L{end + 1} = 'end architecture rtl;';
  text = [strjoin(L, "\n") "\n"];
endfunction

function e = product (op)
  u = op.args{1};
  e = sprintf ('resize(%s * %s, %d)', aligned (alignplan (u, u.W, u.F)), constant (op.m, op.cw + 1), op.W);
endfunction

function e = portProduct (op)
  u = op.args{1};  c = op.args{2};
  e = sprintf ('%s * signed(%s%s)', aligned (alignplan (u, u.W, u.F)), ifelse (c.uns, '''0'' & ', ''), c.name);
endfunction

function code = narrowed (r, R, p, fmt)
  if (p.extend)
    code = sprintf ('resize(%s, %d)', r, fmt.w);
  else
    code = sprintf ('%s(%d downto 0)', r, fmt.w - 1);
  endif
  if (fmt.uns)
    code = sprintf ('unsigned(%s)', code);
  endif
endfunction

function code = saturated (n, pos, neg, p, code)
  choices = {};
  if (pos)
    choices{end + 1} = sprintf ('%s when %s_pos = ''1'' else', pattern (p.largest), n);
  endif
  if (neg)
    choices{end + 1} = sprintf ('%s when %s_neg = ''1'' else', pattern (p.smallest), n);
  endif
  if (! isempty (choices))
    code = sprintf ('%s %s', strjoin (choices, ' '), code);
  endif
endfunction

function s = numbertype (uns)
  s = ifelse (uns, 'unsigned', 'signed');
endfunction

function d = declare (name, W, uns)
  ## A value of W bits (W - 1 for an unsigned code).
  d = sprintf ('  signal %s : %s(%d downto 0);', vhdlname (name), numbertype (uns), W - uns - 1);
endfunction

function n = vhdlname (name)
  ## The signal of a value: the input code is x_code, the port x.
  n = ifelse (strcmp (name, 'x'), 'x_code', name);
endfunction

function e = aligned (a)
  ## The signed expression of the alignplan a: sign or zero extension by
  ## resize to the plan's width, then a shift.
  n = vhdlname (a.name);
  if (a.zeros > 0)
    W = a.signBit + a.zeros + a.shift;     ## an unsigned code has signBit bits
  else
    W = a.signBit + 1 + a.signs + a.shift;
  endif
  if (a.zeros > 0)
    e = sprintf ('signed(resize(%s, %d))', n, W);
  elseif (a.signs > 0 || a.shift > 0)
    e = sprintf ('resize(%s, %d)', n, W);
  else
    e = n;
  endif
  if (a.shift > 0)
    e = sprintf ('shift_left(%s, %d)', e, a.shift);
  endif
endfunction

function s = constant (m, n)
  ## The integer m (|m| < 2^53) as an n-bit signed constant, in decimal.
  if (abs (m) < 2^31)
    s = sprintf ('to_signed(%d, %d)', m, n);
  elseif (m < 0)
    s = sprintf ('(-signed''(%dD"%d"))', n, -m);
  else
    s = sprintf ('signed''(%dD"%d")', n, m);
  endif
endfunction

function e = pattern (bits)
  ## The bit string bits as an aggregate: (others => '1'), or (7 => '0',
  ## others => '1') when only the first bit differs.
  if (all (bits == bits(1)))
    e = sprintf ('(others => ''%c'')', bits(1));
  else
    e = sprintf ('(%d => ''%c'', others => ''%c'')', numel (bits) - 1, bits(1), bits(2));
  endif
endfunction
