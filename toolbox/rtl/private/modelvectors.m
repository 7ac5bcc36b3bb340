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

## [y, codes, counts] = modelvectors (layout, x, cascade): what the model
## gives for the circuit of layout (see filterlayout) from zero states: y,
## the output as doubles, codes, the output's codes as hex digit rows,
## exact at any width, and counts, per sample, the overflows per flag of
## the circuit: multiplicand, product, sum and, for a cascade (cascade
## true), section outputs and scale products where the layout has them.
##
## The model is a filter object (a morviksection, or a morvikcascade of
## such sections) built from the layout on fresh quantizers of the same
## settings, one per role and section, so that the counts tell the roles
## apart and the quantizers given are left as they are. It filters one
## sample per call, its states carried exactly from call to call, and
## each role's count is read around each sample; a second object filters
## the whole signal in one call, whose codes and counts must agree.
function [y, codes, counts] = modelvectors (layout, x, cascade)
  x = x(:);
  n = numel (x);
  [model, roles] = buildmodel (layout, cascade);
  counts = zeros (n, numel (roles));
  samples = cell (n, 1);
  for k = 1:n
    before = overflows (roles);
    samples{k} = filter (model, x(k), 'OutputCodes', 'hex');
    counts(k, :) = overflows (roles) - before;
  endfor
  [whole, roles] = buildmodel (layout, cascade);
  codes = filter (whole, x, 'OutputCodes', 'hex');
  if ((n > 0 && ! isequal (codes, char (samples))) || ! isequal (overflows (roles), sum (counts, 1)))
    error ('morvik:rtl', 'the model disagrees with itself sample by sample');
  endif
  reset (whole);
  y = filter (whole, x);
endfunction

function [model, roles] = buildmodel (layout, cascade)
  ## The model object and, per flag, the quantizers whose overflows it
  ## counts.
  L = numel (layout.sections);
  roles = {{}, {}, {}};
  sections = cell (1, L);
  for k = 1:L
    s = layout.sections(k);
    q = cellfun (@rtlclone, s.quantizers, 'UniformOutput', false);
    sections{k} = morviksection (s.b, s.a, q{:});
    roles{1}{end + 1} = q{4};
    roles{2}{end + 1} = q{5};
    roles{3}{end + 1} = q{6};
  endfor
  if (! cascade)
    model = sections{1};
    return;
  endif
  outs = cell (1, L);
  for k = find (! arrayfun (@(s) isempty (s.output), layout.sections))
    outs{k} = rtlclone (layout.sections(k).output);
  endfor
  if (any (! cellfun (@isempty, outs)))
    roles{end + 1} = outs(! cellfun (@isempty, outs));
  endif
  scaled = find (! isnan (layout.g));
  options = {};
  if (! isempty (scaled))
    qg = cell (1, L + 1);
    qg(scaled) = cellfun (@rtlclone, layout.qg(scaled), 'UniformOutput', false);
    roles{end + 1} = qg(scaled);
    options = {'ScaleValues', layout.g, 'ScaleQuantizers', qg};
  endif
  model = morvikcascade (sections, outs, options{:});
endfunction

function n = overflows (roles)
  n = cellfun (@(r) sum (cellfun (@noverflows, r)), roles);
endfunction
