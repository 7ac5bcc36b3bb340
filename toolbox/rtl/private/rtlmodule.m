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

## text = rtlmodule (dp, comment, lang): the design of the circuit dp
## (df2datapath or sosdatapath) in the language whose printers lang holds
## (verilogmodule, vhdlmodule), as a char row with newlines; comment is a
## cell array of lines for the header.
##
## The walk over the circuit is the same in every language: the states,
## then each op in order (roles, quantizations with their rounding and
## range logic as quantplan lays them out, section instances, register
## stages), then the outputs and the clocked update of the states. The
## text grows in t.decls (the declarations of a language that declares
## apart from its statements) and t.lines (the statements, and the
## declarations of a language that declares in place); lang prints every
## piece:
##
##   comment, andOp, orOp, zeroBit     what starts a comment, the two
##                                     operators and the constant bit 0
##   notOf, anyOf, allOf (e)           not e, or and and of all e's bits
##   bit (s, i), slice (s, hi, lo)     bit i and bits hi down to lo of s
##   zeros (bits)                      a value of bits zero bits
##   aligned (a)                       the expression of the alignplan a
##   product (op), portProduct (op)    the products of 'mul' and 'mulport'
##   roundedUp (n, in, Win, d, R)      in's bits Win - 1 to d plus n_up
##   narrowed (r, R, plan, fmt)        the rounded r as fmt's code
##   saturated (n, pos, neg, plan, code)  code, or the largest or the
##                                     smallest code where n_pos, n_neg
##   toPort (name)                     a value as a port takes it
##   assign (name)                     the start of a continuous assignment
##   when (indent, valid, name, from)  name takes from while valid is high
##   clocked (reset, enable, body)     a block on the rising edge of clk:
##                                     reset while rst, body while enable
##                                     ('' for always) is high
##   clockedIndent                     the indent of its lines
##   t = declare (t, kind, name, W, uns)   a value of W bits (W - 1 for an
##                                     unsigned code), kind 'reg' or 'wire'
##   t = declareBit (t, kind, name)    a single bit
##   t = value (t, name, W, uns, e)    a value that is e
##   t = flag (t, name, e)             a bit that is e
##   t = input (t, xfmt)               the input code as a value
##   t = unread (t, n, in, bits)       bits of in that n never reads
##   [t, y] = sectionOutput (t, op)    the output of section op; y is what
##                                     its port y drives
##   t = instance (t, op, conn)        section op, its ports conn(:, 1)
##                                     connected to conn(:, 2)
##   text = frame (dp, comment, t)     the whole design around t
function text = rtlmodule (dp, comment, lang)
  t = struct ('decls', {{}}, 'lines', {{}});
  for k = 1:numel (dp.states)
    z = dp.states{k};
    t = lang.declare (t, 'reg', z.name, z.W, z.uns);
  endfor
  t = lang.input (t, dp.xfmt);

  ## valid names the signal that says the values at this point of the
  ## circuit belong to a sample: in_valid at the input, then each section's
  ## out_valid and each stage's valid. flagTerms gathers, per flag, the
  ## overflow signals of the same sample up to this point.
  flagTerms = cell (size (dp.flags));
  valid = 'in_valid';
  for k = 1:numel (dp.ops)
    op = dp.ops{k};
    switch (op.op)
      case 'mul'
        t.lines{end + 1} = sprintf ('  %s %s: %.17g = %d * 2^%d', lang.comment, op.name, op.m * 2^op.e, op.m, op.e);
        t = lang.value (t, op.name, op.W, false, lang.product (op));
      case 'mulport'
        t = lang.value (t, op.name, op.W, false, lang.portProduct (op));
      case {'add', 'sub'}
        u = op.args{1};  v = op.args{2};
        t = lang.value (t, op.name, op.W, false, sprintf ('%s %s %s', lang.aligned (alignplan (u, op.W, op.F)), ...
                                                            ifelse (strcmp (op.op, 'add'), '+', '-'), ...
                                                            lang.aligned (alignplan (v, op.W, op.F))));
      case 'neg'
        u = op.args{1};
        t = lang.value (t, op.name, op.W, false, ['-' lang.aligned(alignplan (u, op.W, op.F))]);
      case 'quant'
        [t, ovf] = quantize (t, op, lang);
        if (! isempty (ovf))
          j = find (strcmp (dp.flags, op.fmt.flag));
          flagTerms{j}{end + 1} = ovf;
        endif
      case 'inst'
        ## A section: its output and flags become signals of this circuit.
        u = op.args{1};
        [t, y] = lang.sectionOutput (t, op);
        t = lang.declareBit (t, 'wire', [op.name '_valid']);
        conn = {'clk', 'clk'; 'rst', 'rst'; 'in_valid', valid; ...
                'x', ifelse(strcmp (u.name, 'x'), 'x', lang.toPort (u.name)); ...
                'out_valid', [op.name '_valid']; 'y', y};
        for j = 1:numel (op.coefs)
          conn(end + 1, :) = {op.coefs{j}, op.coefPorts{j}};
        endfor
        for j = 1:numel (op.flags)
          f = sprintf ('%s_%s', op.name, op.flags{j});
          t = lang.declareBit (t, 'wire', f);
          conn(end + 1, :) = {op.flags{j}, f};
          m = find (strcmp (dp.flags, op.flags{j}));
          flagTerms{m}{end + 1} = f;
        endfor
        t = lang.instance (t, op, conn);
        valid = [op.name '_valid'];
      case 'stage'
        [t, flagTerms] = stage (t, op, valid, dp.flags, flagTerms, lang);
        valid = [op.name '_valid'];
    endswitch
  endfor

  ## While rst is high out_valid is low: the samples in flight are dropped.
  ## A section's own out_valid says so already.
  if (any (strcmp (dp.ops{end}.op, {'inst', 'quant'})) && ! strcmp (valid, 'in_valid'))
    t.lines{end + 1} = [lang.assign('out_valid') valid ';'];
  else
    t.lines{end + 1} = [lang.assign('out_valid') valid lang.andOp lang.notOf('rst') ';'];
  endif
  t.lines{end + 1} = [lang.assign('y') lang.toPort(dp.y.name) ';'];
  for k = 1:numel (dp.flags)
    if (isempty (flagTerms{k}))
      t.lines{end + 1} = [lang.assign(dp.flags{k}) lang.zeroBit ';'];
    else
      lines = wrapjoin ([lang.assign(dp.flags{k}) 'out_valid' lang.andOp '('], flagTerms{k}, lang.orOp, ');', ...
                        '    ');
      t.lines(end + 1:end + numel (lines)) = lines;
    endif
  endfor

  if (! isempty (dp.states))
    ind = lang.clockedIndent;
    reset = cellfun (@(z) sprintf ('%s%s <= %s;', ind, z.name, lang.zeros (z.W - z.uns)), dp.states, ...
                     'UniformOutput', false);
    body = {};
    for k = numel (dp.states):-1:2
      body{end + 1} = sprintf ('%s%s <= %s;', ind, dp.states{k}.name, dp.states{k - 1}.name);
    endfor
    body{end + 1} = sprintf ('%s%s <= %s;', ind, dp.states{1}.name, dp.next.name);
    lines = lang.clocked (reset, 'in_valid', body);
    t.lines(end + 1:end + numel (lines)) = lines;
  endif
  text = lang.frame (dp, comment, t);
endfunction

function [t, flagTerms] = stage (t, op, valid, flags, flagTerms, lang)
  ## The register stage op: its value, its valid and the flags gathered so
  ## far, each flag registered for the sample it belongs to; rst clears
  ## them. Returns the text and the flag terms that follow the stage.
  u = op.args{1};  n = op.name;
  t.lines{end + 1} = sprintf ('  %s %s: a register stage', lang.comment, n);
  t = lang.declare (t, 'reg', n, u.W, u.uns);
  t = lang.declareBit (t, 'reg', [n '_valid']);
  held = find (! cellfun (@isempty, flagTerms));
  for j = held
    t = lang.declareBit (t, 'reg', sprintf ('%s_%s', n, flags{j}));
  endfor
  ind = lang.clockedIndent;
  reset = {sprintf('%s%s <= %s;', ind, n, lang.zeros (u.W - u.uns)), ...
           sprintf('%s%s_valid <= %s;', ind, n, lang.zeroBit)};
  for j = held
    reset{end + 1} = sprintf ('%s%s_%s <= %s;', ind, n, flags{j}, lang.zeroBit);
  endfor
  body = {sprintf('%s%s_valid <= %s;', ind, n, valid)};
  for j = held
    lines = wrapjoin (sprintf ('%s%s_%s <= %s%s(', ind, n, flags{j}, valid, lang.andOp), flagTerms{j}, ...
                      lang.orOp, ');', [ind '    ']);
    body(end + 1:end + numel (lines)) = lines;
    flagTerms{j} = {sprintf('%s_%s', n, flags{j})};
  endfor
  body = [body, lang.when(ind, valid, n, u.name)];
  lines = lang.clocked (reset, '', body);
  t.lines(end + 1:end + numel (lines)) = lines;
endfunction

function [t, ovf] = quantize (t, op, lang)
  ## The quantization op as quantplan lays it out; ovf names the signal
  ## that says the rounded value lay outside the range ('' if it never can).
  fmt = op.fmt;  n = op.name;  w = fmt.w;
  p = quantplan (op);
  d = p.shift;
  t.lines{end + 1} = sprintf ('  %s %s: %s [%d %d], %s, %s', lang.comment, n, ifelse (fmt.uns, 'ufixed', 'fixed'), ...
                              w, fmt.f, fmt.round, fmt.overflow);
  r = [n '_r'];
  R = p.roundedWidth;
  blank = struct ('decls', {{}}, 'lines', {{}});
  if (d <= 0)
    rounded = lang.value (blank, r, R, false, lang.aligned (p.input));
    inner = blank;
  else
    Win = p.inWidth;
    in = [n '_in'];
    inner = lang.value (blank, in, Win, false, lang.aligned (p.input));
    if (! isempty (p.unread))
      inner = lang.unread (inner, n, in, p.unread);
    endif
    if (isempty (p.roundsUp))
      rounded = lang.value (blank, r, R, false, lang.slice (in, Win - 1, d));
    else
      half = lang.bit (in, d - 1);
      below = ifelse (d >= 2, lang.anyOf (lang.slice (in, d - 2, 0)), lang.zeroBit);
      nonzero = lang.anyOf (lang.slice (in, d - 1, 0));
      negative = lang.bit (in, Win - 1);
      switch (p.roundsUp)
        case 'nonzero'
          up = nonzero;
        case 'negative and nonzero'
          up = [negative lang.andOp nonzero];
        case 'half'
          up = half;
        case 'half and (below or positive)'
          up = [half lang.andOp '(' below lang.orOp lang.notOf(negative) ')'];
        case 'half and (below or odd)'
          up = [half lang.andOp '(' below lang.orOp lang.bit(in, d) ')'];
      endswitch
      inner = lang.flag (inner, [n '_up'], up);
      rounded = lang.value (blank, r, R, false, lang.roundedUp (n, in, Win, d, R));
    endif
  endif
  ## r is declared before the input it is rounded from, and assigned after.
  t.decls = [t.decls, rounded.decls, inner.decls];
  t.lines = [t.lines, inner.lines, rounded.lines];

  ## Range: the rounded integer r (R bits) against the format's.
  sign = lang.bit (r, R - 1);
  if (! isempty (p.guard))
    guard = lang.slice (r, p.guard(1), p.guard(2));
  endif
  pos = '';  neg = '';
  if (strcmp (p.above, 'nonnegative and a guard bit set'))
    pos = [lang.notOf(sign) lang.andOp lang.anyOf(guard)];
  endif
  switch (p.below)
    case 'negative'
      neg = sign;
    case 'negative and a guard bit clear'
      neg = [sign lang.andOp lang.notOf(lang.allOf (guard))];
  endswitch
  code = lang.narrowed (r, R, p, fmt);
  terms = {};
  if (! isempty (pos))
    t = lang.flag (t, [n '_pos'], pos);
    terms{end + 1} = [n '_pos'];
  endif
  if (! isempty (neg))
    t = lang.flag (t, [n '_neg'], neg);
    terms{end + 1} = [n '_neg'];
  endif
  if (p.saturate)
    code = lang.saturated (n, ! isempty (pos), ! isempty (neg), p, code);
  endif
  t = lang.value (t, n, w + fmt.uns, fmt.uns, code);
  if (isempty (terms))
    ovf = '';
  else
    ovf = [n '_ovf'];
    t = lang.flag (t, ovf, strjoin (terms, lang.orOp));
  endif
endfunction
