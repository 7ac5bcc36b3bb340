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

## text = vhdlmodule (dp, comment): VHDL-2008 (numeric_std) for the circuit
## dp (df2datapath or sosdatapath), as a char row with newlines: an entity
## with the ports of the Verilog module and an architecture that carries
## out the same plans (quantplan, alignplan) with the same names. comment
## is a cell array of lines for the header.
##
## Ports are std_logic and std_logic_vector (x and y hold the codes, two's
## complement for fixed formats); inside, every value is a signed signal,
## or unsigned for a ufixed code, sized explicitly. rst is synchronous and
## clears every state and register.
function text = vhdlmodule (dp, comment)
  D = {};       ## declarations of the architecture
  S = {};       ## its statements
  for k = 1:numel (dp.states)
    z = dp.states{k};
    D{end + 1} = declare (z.name, z.W, z.uns);
  endfor
  ## The input code as a number.
  D{end + 1} = declare ('x_code', dp.xfmt.w + dp.xfmt.uns, dp.xfmt.uns);
  S{end + 1} = sprintf ('  x_code <= %s(x);', numbertype (dp.xfmt.uns));

  flagTerms = cell (size (dp.flags));
  valid = 'in_valid';
  for k = 1:numel (dp.ops)
    op = dp.ops{k};
    switch (op.op)
      case 'mul'
        u = op.args{1};
        D{end + 1} = declare (op.name, op.W, false);
        S{end + 1} = sprintf ('  -- %s: %.17g = %d * 2^%d', op.name, op.m * 2^op.e, op.m, op.e);
        S{end + 1} = sprintf ('  %s <= resize(%s * %s, %d);', op.name, aligned (alignplan (u, u.W, u.F)), ...
                              constant (op.m, op.cw + 1), op.W);
      case 'mulport'
        u = op.args{1};  c = op.args{2};
        D{end + 1} = declare (op.name, op.W, false);
        S{end + 1} = sprintf ('  %s <= %s * signed(%s%s);', op.name, aligned (alignplan (u, u.W, u.F)), ...
                              ifelse (c.uns, '''0'' & ', ''), c.name);
      case {'add', 'sub'}
        u = op.args{1};  v = op.args{2};
        D{end + 1} = declare (op.name, op.W, false);
        S{end + 1} = sprintf ('  %s <= %s %s %s;', op.name, aligned (alignplan (u, op.W, op.F)), ...
                              ifelse (strcmp (op.op, 'add'), '+', '-'), aligned (alignplan (v, op.W, op.F)));
      case 'neg'
        u = op.args{1};
        D{end + 1} = declare (op.name, op.W, false);
        S{end + 1} = sprintf ('  %s <= -%s;', op.name, aligned (alignplan (u, op.W, op.F)));
      case 'quant'
        [decls, lines, ovf] = quantize (op);
        D(end + 1:end + numel (decls)) = decls;
        S(end + 1:end + numel (lines)) = lines;
        if (! isempty (ovf))
          j = find (strcmp (dp.flags, op.fmt.flag));
          flagTerms{j}{end + 1} = ovf;
        endif
      case 'inst'
        ## A section: its output code becomes a number of this circuit.
        u = op.args{1};
        D{end + 1} = sprintf ('  signal %s_y : std_logic_vector(%d downto 0);', op.name, op.W - op.uns - 1);
        D{end + 1} = declare (op.name, op.W, op.uns);
        D{end + 1} = sprintf ('  signal %s_valid : std_logic;', op.name);
        conn = {'clk => clk', 'rst => rst', sprintf('in_valid => %s', valid), ...
                sprintf('x => %s', ifelse (strcmp (u.name, 'x'), 'x', sprintf ('std_logic_vector(%s)', u.name))), ...
                sprintf('out_valid => %s_valid', op.name), sprintf('y => %s_y', op.name)};
        for j = 1:numel (op.coefs)
          conn{end + 1} = sprintf ('%s => %s', op.coefs{j}, op.coefPorts{j});
        endfor
        for j = 1:numel (op.flags)
          D{end + 1} = sprintf ('  signal %s_%s : std_logic;', op.name, op.flags{j});
          conn{end + 1} = sprintf ('%s => %s_%s', op.flags{j}, op.name, op.flags{j});
          t = find (strcmp (dp.flags, op.flags{j}));
          flagTerms{t}{end + 1} = sprintf ('%s_%s', op.name, op.flags{j});
        endfor
        conn = strcat ({'      '}, conn, [repmat({','}, 1, numel (conn) - 1), {''}]);
        S(end + 1:end + numel (conn) + 3) = [{sprintf('  %s_unit : entity work.%s', op.name, op.module), ...
                                               '    port map ('}, conn, {'    );'}];
        S{end + 1} = sprintf ('  %s <= %s(%s_y);', op.name, numbertype (op.uns), op.name);
        valid = [op.name '_valid'];
      case 'stage'
        [decls, lines, flagTerms] = stage (op, valid, dp.flags, flagTerms);
        D(end + 1:end + numel (decls)) = decls;
        S(end + 1:end + numel (lines)) = lines;
        valid = [op.name '_valid'];
    endswitch
  endfor

  ## While rst is high out_valid is low: the samples in flight are dropped.
  ## A section's own out_valid says so already.
  if (any (strcmp (dp.ops{end}.op, {'inst', 'quant'})) && ! strcmp (valid, 'in_valid'))
    S{end + 1} = sprintf ('  out_valid <= %s;', valid);
  else
    S{end + 1} = sprintf ('  out_valid <= %s and not rst;', valid);
  endif
  S{end + 1} = sprintf ('  y <= std_logic_vector(%s);', dp.y.name);
  for k = 1:numel (dp.flags)
    if (isempty (flagTerms{k}))
      S{end + 1} = sprintf ('  %s <= ''0'';', dp.flags{k});
    else
      lines = wrapjoin (sprintf ('  %s <= out_valid and (', dp.flags{k}), flagTerms{k}, ' or ', ');', '    ');
      S(end + 1:end + numel (lines)) = lines;
    endif
  endfor
  if (! isempty (dp.states))
    S(end + 1:end + 4) = {'  process (clk)', '  begin', '    if rising_edge(clk) then', '      if rst = ''1'' then'};
    for k = 1:numel (dp.states)
      S{end + 1} = sprintf ('        %s <= (others => ''0'');', dp.states{k}.name);
    endfor
    S{end + 1} = '      elsif in_valid = ''1'' then';
    for k = numel (dp.states):-1:2
      S{end + 1} = sprintf ('        %s <= %s;', dp.states{k}.name, dp.states{k - 1}.name);
    endfor
    S{end + 1} = sprintf ('        %s <= %s;', dp.states{1}.name, dp.next.name);
    S(end + 1:end + 3) = {'      end if;', '    end if;', '  end process;'};
  endif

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
  L(end + 1:end + numel (D)) = D;
  L{end + 1} = 'begin';
  L(end + 1:end + numel (S)) = S;
  L{end + 1} = 'end architecture rtl;';
  text = [strjoin(L, "\n") "\n"];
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

function [D, L, flagTerms] = stage (op, valid, flags, flagTerms)
  ## The register stage op, as verilogmodule's: its value, its valid and
  ## the flags gathered so far; rst clears them.
  u = op.args{1};  n = op.name;
  D = {declare(n, u.W, u.uns), sprintf('  signal %s_valid : std_logic;', n)};
  held = find (! cellfun (@isempty, flagTerms));
  for j = held
    D{end + 1} = sprintf ('  signal %s_%s : std_logic;', n, flags{j});
  endfor
  L = {sprintf('  -- %s: a register stage', n), '  process (clk)', '  begin', ...
       '    if rising_edge(clk) then', '      if rst = ''1'' then', ...
       sprintf('        %s <= (others => ''0'');', n), sprintf('        %s_valid <= ''0'';', n)};
  for j = held
    L{end + 1} = sprintf ('        %s_%s <= ''0'';', n, flags{j});
  endfor
  L{end + 1} = '      else';
  L{end + 1} = sprintf ('        %s_valid <= %s;', n, valid);
  for j = held
    lines = wrapjoin (sprintf ('        %s_%s <= %s and (', n, flags{j}, valid), flagTerms{j}, ' or ', ');', ...
                      '            ');
    L(end + 1:end + numel (lines)) = lines;
    flagTerms{j} = {sprintf('%s_%s', n, flags{j})};
  endfor
  L(end + 1:end + 3) = {sprintf('        if %s = ''1'' then', valid), sprintf('          %s <= %s;', n, vhdlname (u.name)), ...
                        '        end if;'};
  L(end + 1:end + 3) = {'      end if;', '    end if;', '  end process;'};
endfunction

function [D, L, ovf] = quantize (op)
  ## The quantization op as quantplan lays it out, as verilogmodule prints
  ## it; ovf names the signal that says the rounded value lay outside the
  ## range ('' if it never can).
  fmt = op.fmt;  n = op.name;  w = fmt.w;
  p = quantplan (op);
  d = p.shift;
  R = p.roundedWidth;
  r = [n '_r'];
  L = {sprintf('  -- %s: %s [%d %d], %s, %s', n, ifelse (fmt.uns, 'ufixed', 'fixed'), w, fmt.f, ...
               fmt.round, fmt.overflow)};
  D = {declare(r, R, false)};
  if (d <= 0)
    L{end + 1} = sprintf ('  %s <= %s;', r, aligned (p.input));
  else
    Win = p.inWidth;
    in = [n '_in'];
    D{end + 1} = declare (in, Win, false);
    L{end + 1} = sprintf ('  %s <= %s;', in, aligned (p.input));
    if (isempty (p.roundsUp))
      L{end + 1} = sprintf ('  %s <= %s(%d downto %d);', r, in, Win - 1, d);
    else
      half = sprintf ('%s(%d)', in, d - 1);
      below = ifelse (d >= 2, sprintf ('(or %s(%d downto 0))', in, d - 2), '''0''');
      nonzero = sprintf ('(or %s(%d downto 0))', in, d - 1);
      negative = sprintf ('%s(%d)', in, Win - 1);
      switch (p.roundsUp)
        case 'nonzero'
          up = nonzero;
        case 'negative and nonzero'
          up = sprintf ('%s and %s', negative, nonzero);
        case 'half'
          up = half;
        case 'half and (below or positive)'
          up = sprintf ('%s and (%s or not %s)', half, below, negative);
        case 'half and (below or odd)'
          up = sprintf ('%s and (%s or %s(%d))', half, below, in, d);
      endswitch
      D{end + 1} = sprintf ('  signal %s_up : std_logic;', n);
      L{end + 1} = sprintf ('  %s_up <= %s;', n, up);
      L{end + 1} = sprintf ('  %s <= resize(%s(%d downto %d), %d) + signed''(''0'' & %s_up);', ...
                            r, in, Win - 1, d, R, n);
    endif
  endif

  ## Range: the rounded integer r (R bits) against the format's.
  sign = sprintf ('%s(%d)', r, R - 1);
  if (! isempty (p.guard))
    guard = sprintf ('%s(%d downto %d)', r, p.guard(1), p.guard(2));
  endif
  pos = '';  neg = '';
  if (strcmp (p.above, 'nonnegative and a guard bit set'))
    pos = sprintf ('not %s and (or %s)', sign, guard);
  endif
  switch (p.below)
    case 'negative'
      neg = sign;
    case 'negative and a guard bit clear'
      neg = sprintf ('%s and not (and %s)', sign, guard);
  endswitch
  if (p.extend)
    code = sprintf ('resize(%s, %d)', r, w);
  else
    code = sprintf ('%s(%d downto 0)', r, w - 1);
  endif
  if (fmt.uns)
    code = sprintf ('unsigned(%s)', code);
  endif
  terms = {};
  if (! isempty (pos))
    D{end + 1} = sprintf ('  signal %s_pos : std_logic;', n);
    L{end + 1} = sprintf ('  %s_pos <= %s;', n, pos);
    terms{end + 1} = [n '_pos'];
  endif
  if (! isempty (neg))
    D{end + 1} = sprintf ('  signal %s_neg : std_logic;', n);
    L{end + 1} = sprintf ('  %s_neg <= %s;', n, neg);
    terms{end + 1} = [n '_neg'];
  endif
  D{end + 1} = declare (n, fmt.w + fmt.uns, fmt.uns);
  if (p.saturate && ! isempty (terms))
    choices = {};
    if (! isempty (pos))
      choices{end + 1} = sprintf ('%s when %s_pos = ''1'' else', pattern (p.largest), n);
    endif
    if (! isempty (neg))
      choices{end + 1} = sprintf ('%s when %s_neg = ''1'' else', pattern (p.smallest), n);
    endif
    L{end + 1} = sprintf ('  %s <= %s %s;', n, strjoin (choices, ' '), code);
  else
    L{end + 1} = sprintf ('  %s <= %s;', n, code);
  endif
  if (isempty (terms))
    ovf = '';
  else
    ovf = [n '_ovf'];
    D{end + 1} = sprintf ('  signal %s : std_logic;', ovf);
    L{end + 1} = sprintf ('  %s <= %s;', ovf, strjoin (terms, ' or '));
  endif
endfunction
