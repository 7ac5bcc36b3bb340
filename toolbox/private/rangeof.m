## [lo, hi] = rangeof (source, fn, role): the smallest and the largest value
## that a role saw, from any of the sources a range may come from: a
## quantizer (its minlog and maxlog), a struct with the fields minlog and
## maxlog (a record of the filter objects), or a numeric array (its
## smallest and largest element; a two-element [min max] is its own range).
## Nothing seen gives lo = Inf, hi = -Inf, as an empty range log does.
function [lo, hi] = rangeof (source, fn, role)
  if (isa (source, 'quantum.quantizer'))
    lo = minlog (source);
    hi = maxlog (source);
  elseif (isstruct (source) && isscalar (source) && all (isfield (source, {'minlog', 'maxlog'})))
    lo = double (source.minlog);
    hi = double (source.maxlog);
  elseif (isnumeric (source) && isreal (source))
    values = double (source(! isnan (source)));
    lo = min ([Inf; values(:)]);
    hi = max ([-Inf; values(:)]);
  else
    error ('%s: the range of role %s must be a quantizer, a struct with minlog and maxlog, or real numbers; got a %s.', ...
           fn, role, class (source));
  end
  if (! (isscalar (lo) && isscalar (hi)))
    error ('%s: the range of role %s must have one smallest and one largest value.', fn, role);
  end
end
