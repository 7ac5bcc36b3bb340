function dp = sosdatapath (name, g, sections, xfmt, gfmt, ofmt)
  % dp = sosdatapath (name, g, sections, xfmt, gfmt, ofmt): the top
  % circuit of a cascade: the gain product g * x rounded to gfmt (none when
  % g is empty), then each section of the cell array sections (circuits of
  % df2datapath, in signal order) as an instance, its output rounded to
  % ofmt before it feeds the next section or leaves as y. The operations
  % are those of df2datapath, plus 'inst' (fields module, flags: the
  % section's flag names).
  dp.name = name;
  dp.xfmt = xfmt;
  dp.yfmt = ofmt;
  dp.states = {};
  dp.ops = {};
  dp.flags = {'ovf_mult', 'ovf_prod', 'ovf_sum', 'ovf_out'};
  u = struct ('name', 'x', 'W', xfmt.w + xfmt.uns, 'F', xfmt.f, 'uns', xfmt.uns);
  if (! isempty (g))
    dp.flags{end + 1} = 'ovf_gain';
    [m, e, cw] = dyadicparts (g);
    dp.ops{end + 1} = struct ('name', 'gain_mul', 'op', 'mul', 'args', {{u}}, ...
                              'W', u.W + cw, 'F', u.F - e, 'uns', false, 'm', m, 'e', e, 'cw', cw);
    u = struct ('name', 'gain_mul', 'W', u.W + cw, 'F', u.F - e, 'uns', false);
    [dp, u] = quant (dp, 'gain', u, gfmt);
  end
  for k = 1:numel (sections)
    s = sections{k};
    inst = sprintf ('sec%d', k);
    dp.ops{end + 1} = struct ('name', inst, 'op', 'inst', 'args', {{u}}, 'W', s.yfmt.w + s.yfmt.uns, ...
                              'F', s.yfmt.f, 'uns', s.yfmt.uns, 'module', s.name, 'flags', {s.flags});
    u = struct ('name', inst, 'W', s.yfmt.w + s.yfmt.uns, 'F', s.yfmt.f, 'uns', s.yfmt.uns);
    [dp, u] = quant (dp, sprintf ('out%d', k), u, ofmt);
  end
  dp.y = u;
end

function [dp, v] = quant (dp, name, u, fmt)
  dp.ops{end + 1} = struct ('name', name, 'op', 'quant', 'args', {{u}}, ...
                            'W', fmt.w + fmt.uns, 'F', fmt.f, 'uns', fmt.uns, 'fmt', fmt);
  v = struct ('name', name, 'W', fmt.w + fmt.uns, 'F', fmt.f, 'uns', fmt.uns);
end
