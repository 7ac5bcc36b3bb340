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

classdef morvikcascade < morvikfilter
  ## -*- texinfo -*-
  ## @deftypefn  {} {@var{c} =} morvikcascade (@var{sos}, @var{qcoef}, @var{qaux1}, @var{qaux2}, @var{qmult}, @var{qprod}, @var{qsum}, @var{qout})
  ## @deftypefnx {} {@var{c} =} morvikcascade (@var{sections}, @var{qout})
  ## @deftypefnx {} {@var{c} =} morvikcascade (@dots{}, @var{name}, @var{value}, @dots{})
  ## A cascade of direct-form II sections that keeps its states exactly
  ## between calls, each section with its own formats.
  ##
  ## The sections are given as an L-by-6 matrix @var{sos}, one row
  ## @code{[b0 b1 b2 a0 a1 a2]} per section (the layout @code{tf2sos}
  ## returns; row 1 meets the signal first), with the six quantizers of
  ## @code{morvik}'s roles; each of @var{qcoef} @dots{} @var{qsum} is one
  ## quantizer shared by every section or a cell of L quantizers, one per
  ## section.  Or @var{sections} is a cell of L @code{morviksection}
  ## objects, whose coefficients, quantizers and current states are copied.
  ##
  ## @var{qout} quantizes each section's output before it feeds the next
  ## section or leaves the cascade: one quantizer, a cell of L (an empty
  ## entry for none), or @code{[]} for none.
  ##
  ## Options:
  ## @table @asis
  ## @item @qcode{"ScaleValues"}, @var{g}
  ## L+1 real scale values, @var{g}(k) before section k and @var{g}(L+1)
  ## after the last (NaN where there is none); a scalar is one gain before
  ## the first section, as @code{morviksos}'s.  Each product is exact and
  ## rounded once, by its quantizer.
  ## @item @qcode{"ScaleQuantizers"}, @var{q}
  ## The scale values' quantizers: one for all, or a cell with one per
  ## scale value.
  ## @end table
  ##
  ## Per sample and section k: @code{u = Q_scale(g(k) * u)}, the section's
  ## arithmetic on @code{u} (exactly @code{morvik}'s), @code{u =
  ## Q_out(u)}; between sections @var{u} is held exactly, never as a
  ## double, so a wide interstage value is rounded only by @var{qout}.
  ## @code{filter}, @code{reset}, @code{states} (nStates-by-L-by-C, the
  ## layout of @code{morviksos}'s @var{zi}), @code{setstates},
  ## @code{records} and @code{summary} work per section, and
  ## @code{stepper} gives the fastest call on short frames; see
  ## @code{help morvikfilter.filter}.
  ##
  ## The properties give the cascade as built: @code{Sections} (per
  ## section its @code{b}, @code{a}, its six @code{quantizers} and its
  ## @code{output} quantizer, @code{[]} for none), @code{ScaleValues} (L+1
  ## values, NaN for none) and @code{ScaleQuantizers}; @code{morviksosverilog}
  ## writes the circuit of a cascade from them.
  ##
  ## Example: two biquads with their own sum formats and an input gain.
  ## @example
  ## @group
  ## sos = [1 2 1 1 -1.2 0.5; 1 2 1 1 -1.5 0.75];
  ## qc = quantum.quantizer ("fixed", "round", "saturate", [16 14]);
  ## qs = @{quantum.quantizer("fixed", [32 24]), quantum.quantizer("fixed", [40 28])@};
  ## qo = quantum.quantizer ("fixed", "round", "saturate", [16 12]);
  ## c = morvikcascade (sos, qc, qc, qc, qs, qs, qs, qo, ...
  ##                    "ScaleValues", 0.0625, "ScaleQuantizers", qo);
  ## y = filter (c, 0.9 * sin (2*pi*0.005*(0:99)'));
  ## summary (c)
  ## @end group
  ## @end example
  ## @seealso{morviksection, morviksos, morvik}
  ## @end deftypefn

  properties (SetAccess = private)
    ## One element per section, in signal order: its coefficients b and a
    ## as given, its six quantizers (a cell: qcoef, qaux1, qaux2, qmult,
    ## qprod, qsum) and its output quantizer ([] for none).
    Sections = struct ('b', {}, 'a', {}, 'quantizers', {}, 'output', {});
    ## The scale values, before each section and after the last (NaN for
    ## none), and their quantizers ([] for none).
    ScaleValues = [];
    ScaleQuantizers = {};
  endproperties

  methods
    function obj = morvikcascade (sections, varargin)
      owner = 'morvikcascade';
      if (nargin < 2)
        error ('morvik:badArgument', ...
               'morvikcascade: Incorrect number of inputs: (sos, qcoef, qaux1, qaux2, qmult, qprod, qsum, qout, ...) or (sections, qout, ...).');
      endif
      fromObjects = iscell (sections);
      if (fromObjects)
        L = numel (sections);
        for k = 1:L
          if (! (isa (sections{k}, 'morviksection') && __morvik_filter__ ('exists', sections{k}.id)))
            error ('morvik:badArgument', 'morvikcascade: SECTIONS{%d} (argument 1) must be a morviksection, got a %s', ...
                   k, sizetext (sections{k}));
          endif
        endfor
        if (L == 0)
          error ('morvik:badArgument', 'morvikcascade: SECTIONS (argument 1) must hold at least one section');
        endif
        qout = varargin{1};
        outPosition = 2;
        options = varargin(2:end);
      else
        if (! (isa (sections, 'double') && ismatrix (sections) && ! issparse (sections) ...
               && columns (sections) == 6 && rows (sections) >= 1))
          error ('morvik:badArgument', ...
                 'morvikcascade: SOS (argument 1) must be an L-by-6 full double matrix, one row [b0 b1 b2 a0 a1 a2] per section, got a %s', ...
                 sizetext (sections));
        endif
        zeroLead = find (sections(:,4) == 0, 1);
        if (! isempty (zeroLead))
          error ('morvik:badArgument', ...
                 'morvikcascade: SOS (argument 1) has a0 = 0 in row %d: the leading denominator coefficient must not be zero', zeroLead);
        endif
        if (numel (varargin) < 7)
          error ('morvik:badArgument', ...
                 'morvikcascade: Incorrect number of inputs: an SOS matrix takes six quantizers and QOUT after it.');
        endif
        L = rows (sections);
        [sets, ids] = perSection (owner, varargin(1:6), L);
        qout = varargin{7};
        outPosition = 8;
        options = varargin(8:end);
      endif
      outs = outputQuantizers (owner, qout, L, outPosition);
      [g, qg] = scaleOptions (owner, options, L, outPosition);

      obj.id = filtercall (obj, 'create');
      held = {};
      layout = struct ('b', cell (1, L), 'a', [], 'quantizers', [], 'output', []);
      for k = 1:L
        if (fromObjects)
          filtercall (obj, 'copysection', obj.id, sections{k}.id);
          held = [held, sections{k}.Quantizers];
          layout(k).b = sections{k}.B;
          layout(k).a = sections{k}.A;
          layout(k).quantizers = sections{k}.Quantizers;
        else
          filtercall (obj, 'addsection', obj.id, sections(k,1:3), sections(k,4:6), ids(k,:));
          held = [held, sets(k,:)];
          layout(k).b = sections(k,1:3);
          layout(k).a = sections(k,4:6);
          layout(k).quantizers = sets(k,:);
        endif
        if (! isempty (outs{k}))
          filtercall (obj, 'setoutput', obj.id, k, outs{k}.id);
          held{end+1} = outs{k};
          layout(k).output = outs{k};
        endif
      endfor
      for k = 1:L+1
        if (! isnan (g(k)))
          filtercall (obj, 'setscale', obj.id, k, g(k), qg{k}.id);
          held{end+1} = qg{k};
        endif
      endfor
      obj.Quantizers = held;
      obj.Sections = layout;
      obj.ScaleValues = g;
      obj.ScaleQuantizers = qg;
    endfunction

    function disp (obj)
      ## -*- texinfo -*-
      ## @deftypefn {} {} disp (@var{c})
      ## Show the number of sections and the shape of their states.
      ## @end deftypefn
      if (! __morvik_filter__ ('exists', obj.id))
        printf ('  morvikcascade (deleted)\n');
        return;
      endif
      info = __morvik_filter__ ('info', obj.id);
      printf ('  morvikcascade: %d section(s), %s states, %d column(s)\n', info.nsections, ...
              mat2str (info.nstates), info.ncolumns(1));
    endfunction
  endmethods
endclassdef

function [sets, ids] = perSection (owner, q, L)
  ## An L-by-6 cell: each role's quantizer for each section, and their ids.
  names = {'QCOEF', 'QAUX1', 'QAUX2', 'QMULT', 'QPROD', 'QSUM'};
  roles = {'the coefficient quantizer', 'the first auxiliary quantizer', ...
           'the second auxiliary quantizer', 'the multiplicand quantizer', ...
           'the product quantizer', 'the sum quantizer'};
  sets = cell (L, 6);
  ids = zeros (L, 6);
  for j = 1:6
    if (iscell (q{j}))
      if (numel (q{j}) != L)
        error ('morvik:badQuantizer', ...
               '%s: %s (argument %d, %s) must be a quantizer or a cell of %d, one per section, got a %s', ...
               owner, names{j}, j + 1, roles{j}, L, sizetext (q{j}));
      endif
      for k = 1:L
        ids(k,j) = quantizerid (owner, q{j}{k}, sprintf ('%s{%d}', names{j}, k), j + 1, ...
                                sprintf ('%s of section %d', roles{j}, k));
        sets{k,j} = q{j}{k};
      endfor
    else
      ids(:,j) = quantizerid (owner, q{j}, names{j}, j + 1, roles{j});
      sets(:,j) = q(j);
    endif
  endfor
endfunction

function outs = outputQuantizers (owner, qout, L, position)
  outs = cell (1, L);
  if (iscell (qout))
    if (numel (qout) != L)
      error ('morvik:badQuantizer', ...
             '%s: QOUT (argument %d, the output quantizer) must be a quantizer, a cell of %d or [], got a %s', ...
             owner, position, L, sizetext (qout));
    endif
    for k = 1:L
      if (! isempty (qout{k}))
        quantizerid (owner, qout{k}, sprintf ('QOUT{%d}', k), position, ...
                     sprintf ('the output quantizer of section %d', k));
        outs{k} = qout{k};
      endif
    endfor
  elseif (! (isa (qout, 'double') && isempty (qout)))
    quantizerid (owner, qout, 'QOUT', position, 'the output quantizer');
    outs(:) = {qout};
  endif
endfunction

function [g, qg] = scaleOptions (owner, options, L, position)
  g = NaN (1, L + 1);
  qg = cell (1, L + 1);
  given = [];
  quantizers = [];
  if (mod (numel (options), 2) != 0)
    error ('morvik:badArgument', '%s: options come as name/value pairs', owner);
  endif
  for k = 1:2:numel (options)
    switch (lower (options{k}))
      case 'scalevalues'
        given = options{k+1};
      case 'scalequantizers'
        quantizers = options{k+1};
      otherwise
        error ('morvik:badArgument', '%s: unknown option "%s" (ScaleValues, ScaleQuantizers)', ...
               owner, num2str (options{k}));
    endswitch
  endfor
  if (isempty (given))
    return;
  endif
  if (! (isa (given, 'double') && isreal (given) && isvector (given) ...
         && any (numel (given) == [1, L + 1])))
    error ('morvik:badArgument', '%s: ScaleValues must be a real scalar or %d real values (NaN for none), got a %s', ...
           owner, L + 1, sizetext (given));
  endif
  g(1:numel (given)) = given;
  if (isempty (quantizers))
    error ('morvik:badQuantizer', '%s: ScaleValues need ScaleQuantizers, the quantizers that round their products', owner);
  endif
  for k = find (! isnan (g))
    if (iscell (quantizers))
      if (numel (quantizers) < k || isempty (quantizers{k}))
        error ('morvik:badQuantizer', '%s: ScaleQuantizers{%d} (the quantizer of scale value %d) is missing', owner, k, k);
      endif
      q = quantizers{k};
      name = sprintf ('ScaleQuantizers{%d}', k);
    else
      q = quantizers;
      name = 'ScaleQuantizers';
    endif
    quantizerid (owner, q, name, position + 2, sprintf ('the quantizer of scale value %d', k));
    qg{k} = q;
  endfor
endfunction

function text = sizetext (value)
  text = sprintf ('%s %s', strjoin (arrayfun (@num2str, size (value), 'UniformOutput', false), '-by-'), ...
                  class (value));
endfunction

%!shared sos, qc, qm, qs, qo
%! sos = [1 -0.5 0.25 1 -0.5 0.25; 0.5 0 -0.5 1 0 0.5];
%! qc = quantum.quantizer ('fixed', 'round', 'saturate', [16 14]);
%! qm = quantum.quantizer ('fixed', 'round', 'saturate', [24 20]);
%! qs = quantum.quantizer ('fixed', 'floor', 'saturate', [64 56]);
%! qo = quantum.quantizer ('fixed', 'round', 'saturate', [20 16]);

## Two frames continue where one call goes.
%!test
%! c = morvikcascade (sos, qc, qc, qc, qm, qs, qs, qo);
%! x = cos (0.3 * (1:30)');
%! y = [filter(c, x(1:11)); filter(c, x(12:30))];
%! reset (c);
%! assert (filter (c, x), y);
%! assert (size (states (c, 'hex')), [1 2]);   # 64-bit states: codes, not doubles

## The cascade is the chain of its sections, each followed by qout.
%!test
%! c = morvikcascade (sos, qc, qc, qc, qm, qs, qs, qo);
%! x = cos (0.3 * (1:30)');
%! u = quantize (qo, morvik (sos(1,1:3), sos(1,4:6), x, zeros (3, 1), qc, qc, qc, qm, qs, qs));
%! u = quantize (qo, morvik (sos(2,1:3), sos(2,4:6), u, zeros (3, 1), qc, qc, qc, qm, qs, qs));
%! assert (filter (c, x), u);

%!error <QSUM \(argument 7, the sum quantizer\) must be a quantizer or a cell of 2>
%! morvikcascade (sos, qc, qc, qc, qm, qs, {qs}, qo)

%!demo
%! ## A gain of 2^-4 before two biquads, each with its own sum format.
%! sos = [1 2 1 1 -1.2 0.5; 1 2 1 1 -1.5 0.75];
%! qc = quantum.quantizer ('fixed', 'round', 'saturate', [16 14]);
%! qs = {quantum.quantizer('fixed', [32 24]), quantum.quantizer('fixed', [40 28])};
%! qo = quantum.quantizer ('fixed', 'round', 'saturate', [16 12]);
%! c = morvikcascade (sos, qc, qc, qc, qs, qs, qs, qo, ...
%!                    'ScaleValues', 0.0625, 'ScaleQuantizers', qo);
%! y = filter (c, 0.9 * sin (2*pi*0.005*(0:99)'));
%! summary (c)
