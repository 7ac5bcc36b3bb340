## -*- texinfo -*-
## @deftypefn {} {@var{candidates} =} morvikgrid (@var{base}, @var{role}, @var{choices}, @dots{})
## The grid of format sets that a word-length sweep evaluates: every
## combination of the choices given for some roles, the other roles as in
## @var{base}.
##
## @var{base} is a format set, a struct with a field per role (as
## @code{morvikformats} returns it, or with @code{[wordlength
## fractionlength]}, a struct with @code{mode} and @code{format}, or a
## quantizer for each role).  Each @var{role} names one of its fields, and
## @var{choices} is either a vector of word lengths, each keeping the
## role's integer bits in @var{base} (its fraction length follows), or a
## cell of formats for the role.
##
## @var{candidates} is a column struct array with one element per
## combination, the first role given varying slowest; every role of every
## element is a struct with the fields @code{mode} and @code{format} (and
## @code{roundmode} and @code{overflowmode} where @var{base} gave them as
## a quantizer).
##
## Example: multiplicands of 12 to 18 bits and sums of 24 or 32 bits, the
## integer bits that a proposal found: 8 candidates.
## @example
## @group
## base = struct ("coefficient", [16 14], "multiplicand", [16 13], ...
##                "product", [32 28], "sum", [40 28]);
## c = morvikgrid (base, "multiplicand", 12:2:18, "sum", [24 32]);
## c(end).multiplicand.format    # [18 15]
## c(end).sum.format             # [32 20]
## @end group
## @end example
## @seealso{morviksweep, morvikformats}
## @end deftypefn

function candidates = morvikgrid (base, varargin)
  fn = 'morvikgrid';
  if (nargin < 1 || mod (numel (varargin), 2) != 0)
    print_usage ();
  end
  if (! (isstruct (base) && isscalar (base)))
    error ('%s: BASE must be a format set: a struct with a field per role.', fn);
  end
  roles = fieldnames (base)';
  for role = roles
    base.(role{1}) = formatspec (base.(role{1}), fn, role{1});
  end
  varied = varargin(1:2:end);
  choices = cell (size (varied));
  for k = 1:numel (varied)
    role = varied{k};
    if (! (ischar (role) && isfield (base, role)))
      error ('%s: argument %d must name a role of BASE (%s).', fn, 2 * k, strjoin (roles, ', '));
    end
    if (any (strcmp (role, varied(1:k-1))))
      error ('%s: role %s is given twice.', fn, role);
    end
    choices{k} = rolechoices (base.(role), varargin{2 * k}, fn, role);
  end
  counts = cellfun (@numel, choices);
  candidates = repmat (base, prod (counts), 1);
  for n = 1:numel (candidates)
    ## n - 1 in the mixed radix of counts, the last role varying fastest.
    rest = n - 1;
    for k = numel (varied):-1:1
      candidates(n).(varied{k}) = choices{k}{mod (rest, counts(k)) + 1};
      rest = floor (rest / counts(k));
    end
  end
end

function list = rolechoices (entry, choice, fn, role)
  if (iscell (choice))
    list = cellfun (@(c) formatspec (c, fn, role), choice(:)', 'UniformOutput', false);
  elseif (isnumeric (choice) && isreal (choice) && ! isempty (choice) ...
          && all (choice(:) == fix (choice(:))) && all (choice(:) >= 1))
    if (! any (strcmp (entry.mode, {'fixed', 'ufixed'})))
      error ('%s: word lengths for role %s need a fixed or ufixed format in BASE.', fn, role);
    end
    integerBits = entry.format(1) - entry.format(2);
    list = cell (1, numel (choice));
    for j = 1:numel (choice)
      list{j} = entry;
      list{j}.format = [choice(j), choice(j) - integerBits];
    end
  else
    error ('%s: the choices for role %s must be positive integer word lengths or a cell of formats.', ...
           fn, role);
  end
end

function entry = formatspec (value, fn, role)
  ## Any form a format set holds, as a struct with mode and format.
  if (isa (value, 'quantum.quantizer'))
    entry = struct ('mode', value.Mode, 'format', value.Format, 'roundmode', value.RoundMode, ...
                   'overflowmode', value.OverflowMode);
  elseif (isnumeric (value) && isreal (value) && numel (value) == 2)
    entry = struct ('mode', 'fixed', 'format', double (value(:)'));
  elseif (isstruct (value) && isscalar (value) && all (isfield (value, {'mode', 'format'})))
    entry = value;
  else
    error ('%s: role %s must be a quantizer, [wordlength fractionlength] or a struct with mode and format.', ...
           fn, role);
  end
end

%!test
%! base = struct ('coefficient', [16 14], 'multiplicand', [16 13], 'product', [32 28], 'sum', [40 28]);
%! c = morvikgrid (base, 'multiplicand', 12:2:18, 'sum', {[24 16], struct('mode', 'ufixed', 'format', [20 12])});
%! assert (size (c), [8 1]);
%! assert (arrayfun (@(e) e.multiplicand.format(1), c)', [12 12 14 14 16 16 18 18]);
%! assert (arrayfun (@(e) e.multiplicand.format(2), c)', [9 9 11 11 13 13 15 15]);
%! assert (c(2).sum, struct ('mode', 'ufixed', 'format', [20 12]));
%! assert (c(3).sum, struct ('mode', 'fixed', 'format', [24 16]));
%! assert (c(5).coefficient, struct ('mode', 'fixed', 'format', [16 14]));

## No role varied: the base alone; a quantizer keeps its modes.
%!test
%! q = quantum.quantizer ('ufixed', 'floor', 'wrap', [12 12]);
%! c = morvikgrid (struct ('sum', q));
%! assert (c.sum, struct ('mode', 'ufixed', 'format', [12 12], 'roundmode', 'floor', 'overflowmode', 'wrap'));
%! c = morvikgrid (struct ('sum', q), 'sum', [8 10]);
%! assert ({c.sum}', {struct('mode', 'ufixed', 'format', [8 8], 'roundmode', 'floor', 'overflowmode', 'wrap'); ...
%!                    struct('mode', 'ufixed', 'format', [10 10], 'roundmode', 'floor', 'overflowmode', 'wrap')});

%!error <must name a role of BASE> morvikgrid (struct ('sum', [16 8]), 'product', 16)
%!error <role sum is given twice> morvikgrid (struct ('sum', [16 8]), 'sum', 16, 'sum', 18)
%!error <positive integer word lengths> morvikgrid (struct ('sum', [16 8]), 'sum', 0)

%!demo
%! % Multiplicands from 12 to 18 bits against sums of 24 or 32 bits, each
%! % keeping the integer bits of the base.
%! base = struct ('coefficient', [16 14], 'multiplicand', [16 13], ...
%!                'product', [32 28], 'sum', [40 28]);
%! c = morvikgrid (base, 'multiplicand', 12:2:18, 'sum', [24 32]);
%! formats = [arrayfun(@(e) e.multiplicand.format, c, 'UniformOutput', false), ...
%!            arrayfun(@(e) e.sum.format, c, 'UniformOutput', false)]
