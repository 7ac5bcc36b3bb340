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

function dp = sosdatapath (name, sections, xfmt, scales, outs, pipelined, registered)
  ## dp = sosdatapath (name, sections, xfmt, scales, outs, pipelined,
  ## registered): the top circuit of a cascade of the sections in the cell
  ## array sections (circuits of df2datapath, in signal order), its input
  ## x of format xfmt. Before section k, when scales{k} is not empty (a
  ## struct with the scale value g and the format fmt), the exact product
  ## g * u is rounded to fmt; so after the last section for scales{L+1}.
  ## Each section is an instance; its output is rounded to outs{k}, when
  ## that format is not empty, before it feeds what follows or leaves as y.
  ## The operations are those of df2datapath, plus 'inst' (fields module,
  ## flags: the section's flag names, coefs and coefPorts: the section's
  ## coefficient inputs and the top's inputs that feed them; the top's are
  ## in dp.coefs). The flags are the sections' (ovf_mult, ovf_prod,
  ## ovf_sum), then ovf_out when a section output is rounded and ovf_gain
  ## when there is a scale value. With pipelined true a register stage
  ## (addstage) follows each section output but the last, so that each
  ## section takes one clock cycle; with registered true one holds y and
  ## the flags.
  L = numel (sections);
  dp.name = name;
  dp.xfmt = xfmt;
  dp.states = {};
  dp.coefs = {};
  dp.ops = {};
  dp.latency = 0;
  dp.flags = {'ovf_mult', 'ovf_prod', 'ovf_sum'};
  if (any (! cellfun (@isempty, outs)))
    dp.flags{end + 1} = 'ovf_out';
  endif
  if (any (! cellfun (@isempty, scales)))
    dp.flags{end + 1} = 'ovf_gain';
  endif
  u = struct ('name', 'x', 'W', xfmt.w + xfmt.uns, 'F', xfmt.f, 'uns', xfmt.uns);
  ufmt = xfmt;
  for k = 1:L
    [dp, u, ufmt] = scale (dp, k, u, ufmt, scales{k});
    s = sections{k};
    inst = sprintf ('sec%d', k);
    ## A section's coefficient inputs are inputs of the top, s<k>_b0, ...
    ports = cellfun (@(c) setfield (c, 'name', sprintf ('s%d_%s', k, c.name)), s.coefs, 'UniformOutput', false);
    dp.coefs = [dp.coefs, ports];
    dp.ops{end + 1} = struct ('name', inst, 'op', 'inst', 'args', {{u}}, 'W', s.yfmt.w + s.yfmt.uns, ...
                              'F', s.yfmt.f, 'uns', s.yfmt.uns, 'module', s.name, 'flags', {s.flags}, ...
                              'coefs', {cellfun(@(c) c.name, s.coefs, 'UniformOutput', false)}, ...
                              'coefPorts', {cellfun(@(c) c.name, ports, 'UniformOutput', false)});
    u = struct ('name', inst, 'W', s.yfmt.w + s.yfmt.uns, 'F', s.yfmt.f, 'uns', s.yfmt.uns);
    ufmt = s.yfmt;
    if (! isempty (outs{k}))
      [dp, u] = quant (dp, sprintf ('out%d', k), u, outs{k});
      ufmt = outs{k};
    endif
    if (pipelined && k < L)
      [dp, u] = addstage (dp, sprintf ('pipe%d', k), u);
    endif
  endfor
  [dp, u, ufmt] = scale (dp, L + 1, u, ufmt, scales{L + 1});
  if (registered)
    [dp, u] = addstage (dp, 'y_reg', u);
  endif
  dp.y = u;
  dp.yfmt = ufmt;
endfunction

function [dp, u, ufmt] = scale (dp, k, u, ufmt, s)
  ## The product of u and the scale value s.g, exact, rounded to s.fmt: gain
  ## before the first section (the input gain), gain<k> elsewhere.
  if (isempty (s))
    return;
  endif
  name = ifelse (k == 1, 'gain', sprintf ('gain%d', k));
  [m, e, cw] = dyadicparts (s.g);
  dp.ops{end + 1} = struct ('name', [name '_mul'], 'op', 'mul', 'args', {{u}}, ...
                            'W', u.W + cw, 'F', u.F - e, 'uns', false, 'm', m, 'e', e, 'cw', cw);
  u = struct ('name', [name '_mul'], 'W', u.W + cw, 'F', u.F - e, 'uns', false);
  [dp, u] = quant (dp, name, u, s.fmt);
  ufmt = s.fmt;
endfunction

function [dp, v] = quant (dp, name, u, fmt)
  dp.ops{end + 1} = struct ('name', name, 'op', 'quant', 'args', {{u}}, ...
                            'W', fmt.w + fmt.uns, 'F', fmt.f, 'uns', fmt.uns, 'fmt', fmt);
  v = struct ('name', name, 'W', fmt.w + fmt.uns, 'F', fmt.f, 'uns', fmt.uns);
endfunction
