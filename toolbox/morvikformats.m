## -*- texinfo -*-
## @deftypefn  {} {@var{table} =} morvikformats (@var{ranges}, @var{name}, @var{value}, @dots{})
## @deftypefnx {} {[@var{table}, @var{formats}] =} morvikformats (@dots{})
## Propose a fixed-point format for each role of a datapath from the
## ranges that a probe run logged.
##
## A probe run is the datapath run on a typical signal with quantizers that
## hold every value (@qcode{"none"}, or fixed formats far wider than the
## hardware's); each quantizer's range log (@code{minlog}, @code{maxlog})
## then holds what its role really sees.  @var{ranges} is a struct with a
## field per role, named as you like (@code{multiplicand}, @code{product},
## @code{sum}, @code{output}, @dots{}), each holding one of:
##
## @itemize
## @item a quantizer: its @code{minlog} and @code{maxlog};
## @item a struct with the fields @code{minlog} and @code{maxlog}, as a
## per-section record holds them;
## @item real numbers: their smallest and largest value (the coefficients
## themselves for the coefficient role; @code{[min max]} is its own range);
## @item @code{[]}: the role is left out.
## @end itemize
##
## A struct array @var{ranges} has one element per section, and gives one
## proposal per section and role.
##
## For each role the proposal has the fewest integer bits that hold the
## logged range, times 2^@var{headroom}, without an overflow once rounded
## (a range just below a power of two that rounds up to it needs one bit
## more); the rest of the word is fraction bits.  Options, each one value
## for every role or a struct with a field per role:
##
## @table @asis
## @item @qcode{"WordLength"}, @var{w}
## The word length: the fraction length is what the integer part leaves.
## @item @qcode{"FractionLength"}, @var{f}
## Instead of a word length, the fraction length: the word is as long as
## the integer part and @var{f} need.  Each role needs one of the two.
## @item @qcode{"Headroom"}, @var{h}
## Bits of headroom beyond the logged range (default 0): the format holds
## 2^@var{h} times the values seen.  May be negative or fractional.  A
## struct that leaves a role out gives it the default, here and for the
## two options below.
## @item @qcode{"Signedness"}, @var{s}
## @qcode{"signed"} (default: fixed, two's complement), @qcode{"unsigned"}
## (ufixed; refused for a role that saw a negative value) or
## @qcode{"auto"} (ufixed where nothing negative was seen).
## @item @qcode{"RoundMode"}, @var{r}
## The round mode the format will have (default @qcode{"round"}): it
## decides whether a value just inside the range still fits once rounded.
## @item @qcode{"Print"}, @var{tf}
## Whether to print the table (default true).
## @end table
##
## An all-zero range needs no integer bit ([@var{w} @var{w}-1] signed,
## [@var{w} @var{w}] unsigned); a role that logged nothing gets no format.
##
## @var{table} is a struct array, one element per section and role, with
## the fields @code{section}, @code{role}, @code{seen} (@code{[min max]}
## logged), @code{signed}, @code{format} (@code{[wordlength
## fractionlength]}), @code{range} (the format's @code{[lowest highest]})
## and @code{headroom} (log2 of how far the format's range reaches beyond
## the values seen, on the closer side).  @var{formats} is a struct (array,
## per section) with a field per role, each a struct with the fields
## @code{mode} (@qcode{"fixed"} or @qcode{"ufixed"}) and @code{format}: what
## @code{morvikerror}, @code{morvikgrid} and @code{morviksweep} take.
##
## Example: a probe run of a biquad with @qcode{"none"} quantizers, then
## 16-bit multiplicands, 32-bit products and 40-bit sums with a bit of
## headroom.
## @example
## @group
## qn = @{quantum.quantizer("none"), quantum.quantizer("none"), quantum.quantizer("none")@};
## qc = quantum.quantizer ("fixed", [16 14]);
## b = [0.0675 0.135 0.0675];  a = [1 -1.143 0.4128];
## morvik (b, a, 0.9 * sin (0.05 * (1:2000)'), zeros (3, 1), qc, qc, qc, qn@{:@});
## ranges = struct ("coefficient", [b a], "multiplicand", qn@{1@}, ...
##                  "product", qn@{2@}, "sum", qn@{3@});
## w = struct ("coefficient", 16, "multiplicand", 16, "product", 32, "sum", 40);
## [table, formats] = morvikformats (ranges, "WordLength", w, "Headroom", 1);
## @end group
## @end example
## @seealso{morvikerror, morvikgrid, morviksweep, quantum.quantizer.maxlog}
## @end deftypefn

function [table, formats] = morvikformats (ranges, varargin)
  fn = 'morvikformats';
  if (nargin < 1)
    print_usage ();
  end
  if (! (isstruct (ranges) && ! isempty (ranges)))
    error ('%s: RANGES must be a struct with a field per role (a struct array for one per section).', fn);
  end
  options = parseoptions (fn, varargin, struct ('WordLength', [], 'FractionLength', [], ...
                                               'Headroom', 0, 'Signedness', 'signed', ...
                                               'RoundMode', 'round', 'Print', true));
  roles = fieldnames (ranges)';
  table = struct ('section', {}, 'role', {}, 'seen', {}, 'signed', {}, 'format', {}, ...
                  'range', {}, 'headroom', {});
  formats = repmat (cell2struct (cell (numel (roles), 1), roles, 1), size (ranges));
  for k = 1:numel (ranges)
    for role = roles
      source = ranges(k).(role{1});
      if (isempty (source) && ! isa (source, 'quantum.quantizer'))
        continue;
      end
      [row, format] = propose (fn, source, role{1}, options);
      row.section = k;
      table(end+1) = orderfields (row, table);
      formats(k).(role{1}) = format;
    end
  end
  if (options.Print)
    printtable (table, numel (ranges) > 1);
  end
end

function [row, format] = propose (fn, source, role, options)
  [lo, hi] = rangeof (source, fn, role);
  w = roleoption (options.WordLength, role, fn, 'WordLength');
  f = roleoption (options.FractionLength, role, fn, 'FractionLength');
  ## A struct that leaves a role out gives it the default.
  headroom = roleoption (options.Headroom, role, fn, 'Headroom', 0);
  signedness = roleoption (options.Signedness, role, fn, 'Signedness', 'signed');
  roundmode = roleoption (options.RoundMode, role, fn, 'RoundMode', 'round');
  if (isempty (w) == isempty (f))
    error ('%s: role %s needs a word length or a fraction length (WordLength or FractionLength), not both.', ...
           fn, role);
  end
  checkinteger (fn, role, 'WordLength', w, 1, 65536);
  checkinteger (fn, role, 'FractionLength', f, -65536, 65536);
  if (! (isnumeric (headroom) && isscalar (headroom) && isreal (headroom) && isfinite (headroom)))
    error ('%s: the headroom of role %s must be a finite real number of bits.', fn, role);
  end
  if (! (ischar (signedness) && any (strcmp (signedness, {'signed', 'unsigned', 'auto'}))))
    error ('%s: the signedness of role %s must be "signed", "unsigned" or "auto".', fn, role);
  end
  modes = {'ceil', 'convergent', 'fix', 'floor', 'nearest', 'round'};
  if (! (ischar (roundmode) && any (strcmp (roundmode, modes))))
    error ('%s: the round mode of role %s must be one of %s.', fn, role, strjoin (modes, ', '));
  end
  row = struct ('role', role, 'seen', [lo hi], 'signed', true, 'format', [], ...
                'range', [], 'headroom', NaN);
  format = [];
  if (lo > hi)
    return;                         # nothing logged: no format to propose
  end
  if (! all (isfinite ([lo hi])))
    error ('%s: role %s saw an infinite value; no format holds it.', fn, role);
  end
  signed = strcmp (signedness, 'signed') || (strcmp (signedness, 'auto') && lo < 0);
  if (! signed && lo < 0)
    error ('%s: role %s saw values down to %g; an unsigned format cannot hold them.', fn, role, lo);
  end
  [row.format, row.range] = fitformat (lo, hi, signed, double (w), double (f), headroom, roundmode);
  if (row.format(1) > 65536 || abs (row.format(2)) > 65536)
    error ('%s: role %s: the proposed format [%d %d] is beyond the quantizers'' limits.', ...
           fn, role, row.format);
  end
  row.signed = signed;
  row.headroom = headroombits ([lo hi], row.range);
  format = struct ('mode', ifelse (signed, 'fixed', 'ufixed'), 'format', row.format);
end

function checkinteger (fn, role, name, v, lowest, highest)
  if (! isempty (v) && ! (isnumeric (v) && isscalar (v) && isreal (v) && v == fix (v) ...
                          && v >= lowest && v <= highest))
    error ('%s: %s of role %s must be an integer from %d to %d.', fn, name, role, lowest, highest);
  end
end

function v = ifelse (condition, yes, no)
  if (condition)
    v = yes;
  else
    v = no;
  end
end

function printtable (table, perSection)
  lead = '';
  if (perSection)
    lead = sprintf ('%-8s', 'section');
  end
  printf ('%s%-16s %-25s %-16s %-25s %8s\n', lead, 'role', 'range seen', 'format', ...
          'its range', 'headroom');
  for row = table
    if (perSection)
      lead = sprintf ('%-8d', row.section);
    end
    if (isempty (row.format))
      printf ('%s%-16s %-25s %-16s\n', lead, row.role, '(nothing logged)', '-');
      continue;
    end
    format = sprintf ('%s [%d %d]', ifelse (row.signed, 'fixed', 'ufixed'), row.format);
    printf ('%s%-16s %-25s %-16s %-25s %8.2f\n', lead, row.role, interval (row.seen), format, ...
            interval (row.range), row.headroom);
  end
end

function s = interval (r)
  s = sprintf ('[%.6g, %.6g]', r);
end

%!shared none
%! none = @() quantum.quantizer ('none');

## Hand-worked proposals: 16-bit words unless stated, round to nearest.
%!test
%! cases = {
%!   ## range             options                           format     signed
%!   [-0.9 0.9],          {},                               [16 15],   true   # inside [-1, 1)
%!   [-1 0.5],            {},                               [16 15],   true   # -1 itself fits
%!   [-0.5 1],            {},                               [16 14],   true   # 1 does not
%!   [0 1-2^-15],         {},                               [16 15],   true   # just inside 1
%!   [0 1-2^-17],         {},                               [16 14],   true   # rounds up to 1
%!   [0 1-2^-17],         {'RoundMode', 'floor'},           [16 15],   true   # floor stays below
%!   [0 1+2^-20],         {'RoundMode', 'floor'},           [16 14],   true   # just beyond 1
%!   [-1-2^-20 0],        {},                               [16 15],   true   # rounds back to -1
%!   [-1-2^-20 0],        {'RoundMode', 'floor'},           [16 14],   true   # floor goes below
%!   [-3 -1],             {'WordLength', 8},                [8 5],     true   # negative only: [-4, 4)
%!   [-4 -1],             {'WordLength', 8},                [8 5],     true   # -4 is the lowest code
%!   [0 0.75],            {'Signedness', 'unsigned'},       [16 16],   false  # ufixed [0, 1)
%!   [0 1],               {'Signedness', 'auto'},           [16 15],   false  # ufixed [0, 2)
%!   [-0.1 1],            {'Signedness', 'auto'},           [16 14],   true   # a negative value: fixed
%!   [0 0.01],            {},                               [16 21],   true   # [-2^-6, 2^-6)
%!   [-0.9 0.9],          {'Headroom', 1},                  [16 14],   true   # holds [-1.8, 1.8]
%!   [-0.9 0.9],          {'Headroom', 2},                  [16 13],   true
%!   [-3 3],              {'WordLength', [], ...
%!                         'FractionLength', 12},           [15 12],   true   # 3 integer bits + 12
%!   [0 0],               {},                               [16 15],   true   # sign bit only
%!   [0 0],               {'Signedness', 'unsigned'},       [16 16],   false
%!   [1000 1000],         {'WordLength', 24},               [24 13],   true   # [-1024, 1024)
%! };
%! for k = 1:rows (cases)
%!   options = [{'WordLength', 16}, cases{k,2}, {'Print', false}];
%!   t = morvikformats (struct ('r', cases{k,1}), options{:});
%!   assert (isequal ([t.format t.signed], [cases{k,3} cases{k,4}]), 'case %d: [%s]', k, ...
%!           num2str ([t.format t.signed]));
%! end

## The table: what was seen, the format's range and the headroom it leaves.
%!test
%! [t, f] = morvikformats (struct ('m', [-3 -1], 'p', [0 0.75]), 'WordLength', 8, ...
%!                         'Signedness', struct ('p', 'auto'), 'Print', false);
%! assert ({t.role}, {'m', 'p'});
%! assert (t(1).seen, [-3 -1]);
%! assert (t(1).range, [-4 4-2^-5]);
%! assert (t(1).headroom, log2 (4/3), eps);
%! assert (t(2).range, [0 1-2^-8]);
%! assert (t(2).headroom, log2 ((1-2^-8)/0.75), eps);
%! assert (f.m, struct ('mode', 'fixed', 'format', [8 5]));
%! assert (f.p, struct ('mode', 'ufixed', 'format', [8 8]));

## Ranges from quantizers' logs, records and arrays; per section; the
## proposed format holds the logged values without an overflow.
%!test
%! qm = none (); qs = none ();
%! x = 0.9 * sin (0.05 * (1:500)');
%! qc = quantum.quantizer ('fixed', [16 14]);
%! morvik ([0.0675 0.135 0.0675], [1 -1.143 0.4128], x, zeros (3, 1), qc, qc, qc, qm, none (), qs);
%! ranges = struct ('multiplicand', {qm, struct('minlog', -2, 'maxlog', 1)}, 'sum', {qs, []});
%! [t, f] = morvikformats (ranges, 'WordLength', 16, 'Print', false);
%! assert ([t.section], [1 1 2]);
%! assert (t(1).seen, [minlog(qm) maxlog(qm)]);
%! assert (f(2).multiplicand.format, [16 14]);
%! assert (isempty (f(2).sum));
%! q = quantum.quantizer ('fixed', 'round', 'saturate', f(1).multiplicand.format);
%! quantize (q, t(1).seen);
%! assert (noverflows (q), 0);
%! q.Format = f(1).multiplicand.format + [0 1];    # one fraction bit more overflows
%! quantize (q, t(1).seen);
%! assert (noverflows (q) > 0);

## A role that logged nothing is shown without a format.
%!test
%! out = evalc ("t = morvikformats (struct ('s', none ()), 'WordLength', 16);");
%! assert (isempty (t.format));
%! assert (! isempty (strfind (out, '(nothing logged)')));

%!error <needs a word length or a fraction length> morvikformats (struct ('r', [0 1]))
%!error <unsigned format cannot hold them> morvikformats (struct ('r', [-1 1]), 'WordLength', 8, 'Signedness', 'unsigned')
%!error <unknown option "Width"> morvikformats (struct ('r', [0 1]), 'Width', 8)
%!error <must be a quantizer, a struct with minlog and maxlog> morvikformats (struct ('r', {{1}}), 'WordLength', 8)

%!demo
%! % A probe run of a low-pass biquad with 'none' quantizers, then formats
%! % for 16-bit multiplicands, 32-bit products and 40-bit sums, one bit of
%! % headroom each.
%! qn = {quantum.quantizer('none'), quantum.quantizer('none'), quantum.quantizer('none')};
%! qc = quantum.quantizer ('fixed', [16 14]);
%! b = [0.0675 0.135 0.0675];  a = [1 -1.143 0.4128];
%! morvik (b, a, 0.9 * sin (0.05 * (1:2000)'), zeros (3, 1), qc, qc, qc, qn{:});
%! ranges = struct ('coefficient', [b a], 'multiplicand', qn{1}, ...
%!                  'product', qn{2}, 'sum', qn{3});
%! w = struct ('coefficient', 16, 'multiplicand', 16, 'product', 32, 'sum', 40);
%! [table, formats] = morvikformats (ranges, 'WordLength', w, 'Headroom', 1);
