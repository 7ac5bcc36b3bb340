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

function dp = sosdatapath (name, g, sections, xfmt, gfmt, ofmt, pipelined, registered)
  ## dp = sosdatapath (name, g, sections, xfmt, gfmt, ofmt, pipelined,
  ## registered): the top
  ## circuit of a cascade: the gain product g * x rounded to gfmt (none when
  ## g is empty), then each section of the cell array sections (circuits of
  ## df2datapath, in signal order) as an instance, its output rounded to
  ## ofmt before it feeds the next section or leaves as y. The operations
  ## are those of df2datapath, plus 'inst' (fields module, flags: the
  ## section's flag names, coefs and coefPorts: the section's coefficient
  ## inputs and the top's inputs that feed them; the top's are in
  ## dp.coefs). With pipelined true a register stage
  ## (addstage) follows each section output but the last, so that each
  ## section takes one clock cycle; with registered true one holds y and
  ## the flags.
  dp.name = name;
  dp.xfmt = xfmt;
  dp.yfmt = ofmt;
  dp.states = {};
  dp.coefs = {};
  dp.ops = {};
  dp.latency = 0;
  dp.flags = {'ovf_mult', 'ovf_prod', 'ovf_sum', 'ovf_out'};
  u = struct ('name', 'x', 'W', xfmt.w + xfmt.uns, 'F', xfmt.f, 'uns', xfmt.uns);
  if (! isempty (g))
    dp.flags{end + 1} = 'ovf_gain';
    [m, e, cw] = dyadicparts (g);
    dp.ops{end + 1} = struct ('name', 'gain_mul', 'op', 'mul', 'args', {{u}}, ...
                              'W', u.W + cw, 'F', u.F - e, 'uns', false, 'm', m, 'e', e, 'cw', cw);
    u = struct ('name', 'gain_mul', 'W', u.W + cw, 'F', u.F - e, 'uns', false);
    [dp, u] = quant (dp, 'gain', u, gfmt);
  endif
  for k = 1:numel (sections)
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
    [dp, u] = quant (dp, sprintf ('out%d', k), u, ofmt);
    if (pipelined && k < numel (sections))
      [dp, u] = addstage (dp, sprintf ('pipe%d', k), u);
    endif
  endfor
  if (registered)
    [dp, u] = addstage (dp, 'y_reg', u);
  endif
  dp.y = u;
endfunction

function [dp, v] = quant (dp, name, u, fmt)
  dp.ops{end + 1} = struct ('name', name, 'op', 'quant', 'args', {{u}}, ...
                            'W', fmt.w + fmt.uns, 'F', fmt.f, 'uns', fmt.uns, 'fmt', fmt);
  v = struct ('name', name, 'W', fmt.w + fmt.uns, 'F', fmt.f, 'uns', fmt.uns);
endfunction
