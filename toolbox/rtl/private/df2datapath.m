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

function dp = df2datapath (name, b, a, xfmt, mfmt, pfmt, sfmt, registered, cfmt)
  ## dp = df2datapath (name, b, a, xfmt, mfmt, pfmt, sfmt, registered, cfmt):
  ## the circuit of one direct-form II section with a unit leading coefficient,
  ## as a list of operations that an emitter turns into a hardware
  ## language. The formats are those of rtlformat (input, multiplicand,
  ## product, sum).
  ##
  ## Each value is an integer k standing for k * 2^-F, held in W bits, two's
  ## complement (or, for a ufixed code, W-1 bits unsigned). Products and sums
  ## are exact in as many bits as they need; every rounding, saturation and
  ## wrap happens in a 'quant' operation, in the order the model makes them:
  ## feedback terms from the highest order down (each multiplicand, product
  ## and difference quantized), then the input, then the feed-forward terms
  ## from the highest order down, b(1) times the new state last. A state
  ## that feeds a feedback and a feed-forward term is rounded to the
  ## multiplicand format once (z<k>_m) and feeds both products: the two
  ## quantizations the model makes are the same, and so are their overflows,
  ## which a flag ORs.
  ##
  ## With registered true, a register stage (addstage) holds y and the
  ## flags; the recursion itself stays within one clock cycle. With a
  ## coefficient format cfmt (not empty), each coefficient but a(1) is an
  ## input of that format (b0, b1, ..., a1, a2, ...) and each product a
  ## multiplier of two signals; dp.coefs lists those inputs (values with
  ## the field code: the integer that stands for the coefficient given).
  ##
  ## dp has fields name, xfmt, yfmt, latency (the register stages from x to
  ## y), x (the input value), states (the state
  ## registers z1, z2, ..., each on the sum format), next (the value that
  ## enters z1), y (the output value) and ops (a cell array of operations,
  ## each a struct with fields name, op ('mul', 'mulport', 'add', 'sub',
  ## 'neg' or 'quant'), args (the operand values; for 'mulport' the
  ## multiplicand and the coefficient input), W, F, uns, and for 'mul' the
  ## coefficient's odd mantissa m, exponent e and width cw, for 'quant' the
  ## format fmt).
  nb = numel (b);  na = numel (a);
  order = max (nb, na) - 1;
  dp.name = name;
  dp.xfmt = xfmt;
  dp.yfmt = sfmt;
  dp.ops = {};
  dp.latency = 0;
  dp.x = value ('x', xfmt.w + xfmt.uns, xfmt.f, xfmt.uns);
  dp.states = cell (1, order);
  for k = 1:order
    dp.states{k} = value (sprintf ('z%d', k), sfmt.w + sfmt.uns, sfmt.f, sfmt.uns);
  endfor
  dp.rounded = struct ();                 ## the states' multiplicands made so far
  dp.coefs = {};
  dp.cfmt = cfmt;

  ## Feedback: w = x - a(2) z1 - ... - a(na) z(na-1), highest order first.
  w = [];
  for i = na - 1:-1:1
    [dp, p] = term (dp, sprintf ('fb%d', i), a(i + 1), sprintf ('a%d', i), dp.states{i}, mfmt, pfmt);
    if (isempty (w))
      [dp, t] = arith (dp, sprintf ('fb%d_sum', i), 'neg', p);
    else
      [dp, t] = arith (dp, sprintf ('fb%d_sum', i), 'sub', w, p);
    endif
    [dp, w] = quant (dp, sprintf ('fb%d_s', i), t, sfmt);
  endfor
  if (isempty (w))
    t = dp.x;
  else
    [dp, t] = arith (dp, 'w_sum', 'add', w, dp.x);
  endif
  [dp, w] = quant (dp, 'w', t, sfmt);
  dp.next = w;

  ## Feed-forward: y = b(nb) z(nb-1) + ... + b(2) z1 + b(1) w.
  v = [];
  for j = nb - 1:-1:0
    if (j == 0)
      s = w;
    else
      s = dp.states{j};
    endif
    [dp, p] = term (dp, sprintf ('ff%d', j), b(j + 1), sprintf ('b%d', j), s, mfmt, pfmt);
    if (isempty (v))
      t = p;
    else
      [dp, t] = arith (dp, sprintf ('ff%d_sum', j), 'add', v, p);
    endif
    [dp, v] = quant (dp, sprintf ('ff%d_s', j), t, sfmt);
  endfor
  if (registered)
    [dp, v] = addstage (dp, 'y_reg', v);
  endif
  dp.y = v;
  dp = rmfield (dp, {'rounded', 'cfmt'});
  ## The inputs in the order b0, b1, ..., a1, a2, ...
  key = cellfun (@(c) (c.name(1) == 'a') * 1e6 + str2double (c.name(2:end)), dp.coefs);
  [~, order] = sort (key);
  dp.coefs = dp.coefs(order);
endfunction

function v = value (name, W, F, uns)
  v = struct ('name', name, 'W', W, 'F', F, 'uns', uns);
endfunction

function [dp, p] = term (dp, prefix, c, port, s, mfmt, pfmt)
  ## Q_p(c * Q_m(s)); Q_m of a state is made once. port names the input
  ## that holds c when the coefficients are inputs.
  if (isfield (dp.rounded, s.name))
    m = dp.rounded.(s.name);
  elseif (s.name(1) == 'z')
    [dp, m] = quant (dp, [s.name '_m'], s, mfmt);
    dp.rounded.(s.name) = m;
  else
    [dp, m] = quant (dp, [prefix '_m'], s, mfmt);
  endif
  if (isempty (dp.cfmt))
    [cm, ce, cw] = dyadicparts (c);
    op = struct ('name', [prefix '_mul'], 'op', 'mul', 'args', {{m}}, ...
                 'W', m.W + cw, 'F', m.F - ce, 'uns', false, 'm', cm, 'e', ce, 'cw', cw);
  else
    ## A product of two signals, exact in the sum of their widths.
    f = dp.cfmt;
    k = value (port, f.w + f.uns, f.f, f.uns);
    k.code = c * 2^f.f;
    dp.coefs{end + 1} = k;
    op = struct ('name', [prefix '_mul'], 'op', 'mulport', 'args', {{m, k}}, ...
                 'W', m.W + k.W, 'F', m.F + k.F, 'uns', false);
  endif
  dp.ops{end + 1} = op;
  [dp, p] = quant (dp, [prefix '_p'], value (op.name, op.W, op.F, false), pfmt);
endfunction

function [dp, v] = arith (dp, name, op, varargin)
  ## Exact sum, difference or negation, in one bit more than the widest
  ## operand aligned to the finest grid.
  F = max (cellfun (@(u) u.F, varargin));
  W = max (cellfun (@(u) u.W + F - u.F, varargin)) + 1;
  dp.ops{end + 1} = struct ('name', name, 'op', op, 'args', {varargin}, 'W', W, 'F', F, 'uns', false);
  v = value (name, W, F, false);
endfunction

function [dp, v] = quant (dp, name, u, fmt)
  dp.ops{end + 1} = struct ('name', name, 'op', 'quant', 'args', {{u}}, ...
                            'W', fmt.w + fmt.uns, 'F', fmt.f, 'uns', fmt.uns, 'fmt', fmt);
  v = value (name, fmt.w + fmt.uns, fmt.f, fmt.uns);
endfunction
