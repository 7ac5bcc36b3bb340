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

classdef morvikfilter < handle
  ## -*- texinfo -*-
  ## @deftypefn {} {} morvikfilter
  ## The common part of the filter objects @code{morviksection} and
  ## @code{morvikcascade}: a handle to a native filter whose states live
  ## exactly from call to call.  Not made directly; see those classes.
  ##
  ## Methods: @code{filter}, @code{stepper}, @code{reset}, @code{states},
  ## @code{setstates}, @code{records}, @code{summary}, @code{delete}.
  ## @seealso{morviksection, morvikcascade}
  ## @end deftypefn

  properties (SetAccess = protected)
    ## Registry id of the native filter object.
    id = 0;
    ## The quantizers the object uses, held so that they live as long as it.
    Quantizers = {};
  endproperties

  methods
    function delete (obj)
      if (obj.id > 0)
        try
          __morvik_filter__ ('destroy', obj.id);
        catch
          ## Octave may be shutting down and the module be gone already.
        end_try_catch
      endif
    endfunction

    function [y, varargout] = filter (obj, x, varargin)
      ## -*- texinfo -*-
      ## @deftypefn  {} {@var{y} =} filter (@var{obj}, @var{x})
      ## @deftypefnx {} {@var{y} =} filter (@var{obj}, @var{x}, @var{name}, @var{value}, @dots{})
      ## @deftypefnx {} {[@var{y}, @var{history}, @var{counts}] =} filter (@dots{})
      ## Filter the columns of @var{x} from the states that @var{obj} holds,
      ## which it keeps for the next call: filtering a signal frame by frame
      ## gives bit for bit the output of one call on the whole signal, at any
      ## word length.
      ##
      ## @var{x} is a full double array, real or complex, each column an
      ## independent channel, as for @code{morvik}; @var{y} has its shape.
      ## The states hold as many columns as the first call after
      ## construction or @code{reset} has; a later call must have as many.
      ##
      ## Options:
      ## @table @asis
      ## @item @qcode{"InputFormat"}, @var{q}
      ## @var{x} holds codes of @var{q}'s format: integers (as
      ## @code{num2int} gives them), or a char matrix or cell array of hex
      ## digit rows, one row per sample of one column (as @code{num2hex}
      ## gives them), for any word length.
      ## @item @qcode{"InputCodes"}, @var{kind}
      ## @qcode{"int"}, @qcode{"hex"} or @qcode{"bin"}: what codes @var{x}
      ## holds (default: @qcode{"int"} for numbers, @qcode{"hex"} for text).
      ## @item @qcode{"OutputCodes"}, @var{kind}
      ## @var{y} (and @var{history}) as codes of the output's format instead
      ## of doubles, exact at any word length.  The output's format is the
      ## sum quantizer's for a section; for a cascade the last scale
      ## value's, else the last output quantizer's.
      ## @end table
      ##
      ## Trace mode (three outputs) filters the first column sample by
      ## sample, as @code{morvik} does: @var{history} holds the states on
      ## entry and after each sample (nStates-by-(N+1), and one such page
      ## per section for a cascade), @var{counts} the overflows of the
      ## multiplicand, product and sum quantizers per sample (N-by-L).
      ## Other columns of @var{y} are zero and their states unchanged.
      ##
      ## A call that ends in an error before filtering leaves the states and
      ## the quantizers as they were; a call interrupted with Ctrl-C may
      ## leave the states part way through the call (reset or set them
      ## before going on), the quantizers' counts as far as they got.
      ## @end deftypefn
      if (nargin == 2 && nargout < 2)
        ## The common call, with as little interpreted work as it takes: the
        ## module reads the object's id and checks X itself.
        try
          y = __morvik_filter__ (obj, x);
        catch err
          error (err.identifier, '%s: %s', class (obj), ...
                 regexprep (err.message, '^__morvik_filter__: ', ''));
        end_try_catch
        return;
      endif
      qin = 0;
      inkind = '';
      outkind = '';
      if (mod (numel (varargin), 2) != 0)
        error ('morvik:badArgument', '%s.filter: options come as name/value pairs', class (obj));
      endif
      for k = 1:2:numel (varargin)
        switch (lower (varargin{k}))
          case 'inputformat'
            qin = quantizerid (class (obj), varargin{k+1}, 'InputFormat', k + 3, 'the input format');
          case 'inputcodes'
            inkind = varargin{k+1};
          case 'outputcodes'
            outkind = varargin{k+1};
          otherwise
            error ('morvik:badArgument', '%s.filter: unknown option "%s" (InputFormat, InputCodes, OutputCodes)', ...
                   class (obj), num2str (varargin{k}));
        endswitch
      endfor
      if (qin != 0)
        if (iscellstr (x))
          x = char (x(:));
        endif
        if (isempty (inkind))
          inkind = ifelse_kind (ischar (x));
        endif
      elseif (! (isa (x, 'double') && ! issparse (x)))
        error ('morvik:badInput', '%s: X must be a full double array, got a %s (give "InputFormat" for codes)', ...
               class (obj), sizetext (x));
      endif
      trace = (nargout == 3);
      if (trace)
        [y, history, counts] = filtercall (obj, 'filter', obj.id, x, qin, inkind, outkind, true);
        varargout = {pages(history), counts};
      else
        y = filtercall (obj, 'filter', obj.id, x, qin, inkind, outkind, false);
      endif
    endfunction

    function f = stepper (obj)
      ## -*- texinfo -*-
      ## @deftypefn {} {@var{f} =} stepper (@var{obj})
      ## A function handle for the common call on short frames: @code{y =
      ## f (x)} gives what @code{y = filter (obj, x)} gives (@var{x} and
      ## @var{y} doubles, no option) and carries the states on in the same
      ## way, but goes straight to the native object with the object's id,
      ## without the method call around it.  @var{f} and @var{obj} share the
      ## states: the two may be used in turn, and @code{reset},
      ## @code{states} and the other methods act on the states @var{f} uses.
      ##
      ## @var{f} holds the id only, not @var{obj}: keep @var{obj} as long as
      ## @var{f} is used.  Once @var{obj} is deleted (or cleared, its last
      ## copy gone) @var{f} is refused, "this filter object is no longer
      ## valid".  An error names the module, @code{__morvik_filter__},
      ## instead of the class; its message is the one @code{filter} gives.
      ##
      ## @example
      ## @group
      ## f = stepper (s);
      ## for k = 1:columns (frames)
      ##   out(:,k) = f (frames(:,k));
      ## endfor
      ## @end group
      ## @end example
      ## @end deftypefn
      ## The id is written into the handle as a constant: a captured
      ## variable would be looked up on every call.
      f = str2func (sprintf ('@(x) __morvik_filter__ (%d, x)', obj.id));
    endfunction

    function reset (obj)
      ## -*- texinfo -*-
      ## @deftypefn {} {} reset (@var{obj})
      ## Bring the states to rest (zeros, real) and empty the records; the
      ## next call may have any number of columns.
      ## @end deftypefn
      filtercall (obj, 'reset', obj.id);
    endfunction

    function z = states (obj, kind)
      ## -*- texinfo -*-
      ## @deftypefn  {} {@var{z} =} states (@var{obj})
      ## @deftypefnx {} {@var{z} =} states (@var{obj}, @var{kind})
      ## The states: nStates-by-C doubles for a section, nStates-by-L-by-C
      ## for a cascade (the layout of @code{morviksos}'s @var{zi}); an error
      ## when a state needs more bits than a double holds.  With @var{kind}
      ## (@qcode{"int"}, @qcode{"hex"}, @qcode{"bin"}) the codes of the
      ## states in the sum quantizer's format, exact at any width (one
      ## array or char matrix per section, a cell for a cascade).  With
      ## @var{kind} @qcode{"double"}, the nearest doubles, as @code{morvik}'s
      ## @var{zf} gives them.
      ## @end deftypefn
      if (nargin < 2)
        kind = '';
      endif
      info = filtercall (obj, 'info', obj.id);
      parts = cell (1, info.nsections);
      for k = 1:info.nsections
        parts{k} = filtercall (obj, 'states', obj.id, k, kind);
      endfor
      if (! isempty (kind) && ! strcmp (kind, 'double'))
        z = ifelse_cell (obj, parts);
      elseif (info.nsections == 1 && isa (obj, 'morviksection'))
        z = parts{1};
      else
        z = stackstates (parts);
      endif
    endfunction

    function setstates (obj, z, kind)
      ## -*- texinfo -*-
      ## @deftypefn  {} {} setstates (@var{obj}, @var{z})
      ## @deftypefnx {} {} setstates (@var{obj}, @var{z}, @var{kind})
      ## Set the states, in the layout @code{states} gives them: doubles,
      ## or codes of the sum format with @var{kind} (complex states as a
      ## 1-by-2 cell of the real parts' and the imaginary parts' codes;
      ## digit rows may also come as a column cell of strings).  The number of columns
      ## of @var{z} sets the number of columns the next call must have.
      ## @end deftypefn
      if (nargin < 3)
        kind = '';
      endif
      info = filtercall (obj, 'info', obj.id);
      if (isa (obj, 'morviksection'))
        z = {z};
      endif
      for k = 1:info.nsections
        if (iscell (z))
          if (k > numel (z))
            error ('morvik:badArgument', '%s.setstates: Z holds %d sections, the filter %d', ...
                   class (obj), numel (z), info.nsections);
          endif
          part = z{k};
          if (iscellstr (part) && columns (part) == 1)
            part = char (part);   # a column of digit rows; 1-by-2 is a complex pair
          endif
        else
          sz = size (z);
          part = reshape (z(:,k,:), sz(1), prod (sz(3:end)));
        endif
        filtercall (obj, 'setstates', obj.id, k, part, kind);
      endfor
    endfunction

    function r = records (obj)
      ## -*- texinfo -*-
      ## @deftypefn {} {@var{r} =} records (@var{obj})
      ## What the quantizers did in each section since construction or
      ## @code{reset}: a struct array, one element per section, with a field
      ## per quantizing role (@code{multiplicand}, @code{product},
      ## @code{sum}, and @code{scale}, @code{output}, @code{finalscale}
      ## where the cascade has them).  Each holds @code{overflows},
      ## @code{underflows}, @code{operations}, @code{minlog}, @code{maxlog}
      ## (the range of the values given, as doubles), and the format's
      ## @code{lowest}, @code{highest} and @code{wordlength}.  A quantizer
      ## serving several roles of one section gives each the same record.
      ## @end deftypefn
      r = filtercall (obj, 'records', obj.id);
    endfunction

    function summary (obj)
      ## -*- texinfo -*-
      ## @deftypefn {} {} summary (@var{obj})
      ## Print a table per section: the range of the values each quantizer
      ## was given, the range of its format, the headroom in bits (how far
      ## the largest magnitude seen lies below the format's, negative when
      ## it went beyond) and the overflows.
      ## @end deftypefn
      r = records (obj);
      roles = {'scale', 'multiplicand', 'product', 'sum', 'output', 'finalscale'};
      for k = 1:numel (r)
        printf ('section %d\n', k);
        printf ('  %-13s %13s %13s   %-29s %9s %10s\n', 'role', 'min seen', 'max seen', ...
                'format range', 'headroom', 'overflows');
        for j = 1:numel (roles)
          rec = r(k).(roles{j});
          if (isempty (rec))
            continue;
          endif
          if (rec.minlog > rec.maxlog)
            seen = {'-', '-'};
            headroom = '-';
          else
            seen = {sprintf('%.6g', rec.minlog), sprintf('%.6g', rec.maxlog)};
            peak = max (abs ([rec.minlog rec.maxlog]));
            headroom = sprintf ('%.1f', log2 (max (abs ([rec.lowest rec.highest])) / peak));
          endif
          printf ('  %-13s %13s %13s   [%-12.6g %12.6g] %9s %10d\n', roles{j}, seen{:}, ...
                  rec.lowest, rec.highest, headroom, rec.overflows);
        endfor
      endfor
    endfunction
  endmethods
endclassdef

function kind = ifelse_kind (istext)
  if (istext)
    kind = 'hex';
  else
    kind = 'int';
  endif
endfunction

function z = ifelse_cell (obj, parts)
  if (isa (obj, 'morviksection'))
    z = parts{1};
  else
    z = parts;
  endif
endfunction

function z = stackstates (parts)
  ## nStates-by-L-by-C, as morviksos lays out its states.
  n = cellfun (@rows, parts);
  if (any (n != n(1)))
    z = parts;
    return;
  endif
  c = columns (parts{1});
  z = zeros (n(1), numel (parts), c);
  for k = 1:numel (parts)
    z(:,k,:) = reshape (parts{k}, n(1), 1, c);
  endfor
  if (any (cellfun (@iscomplex, parts)))
    z = complex (z);
  endif
  if (c == 1)
    z = reshape (z, n(1), numel (parts));
    if (any (cellfun (@iscomplex, parts)))
      z = complex (z);
    endif
  endif
endfunction

function h = pages (history)
  ## One page per section when their sizes agree.
  if (numel (history) == 1)
    h = history{1};
  elseif (all (cellfun (@(p) isequal (size (p), size (history{1})), history)) ...
          && ! ischar (history{1}))
    h = cat (3, history{:});
    if (any (cellfun (@iscomplex, history)))
      h = complex (h);
    endif
  else
    h = history;
  endif
endfunction

function text = sizetext (value)
  text = sprintf ('%s %s', strjoin (arrayfun (@num2str, size (value), 'UniformOutput', false), '-by-'), ...
                  class (value));
endfunction
