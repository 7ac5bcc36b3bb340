## q = datapathquantizers (set, roundmode, overflowmode, fn, hasGain): new
## quantizers for every role of a cascade from the format set set, a
## struct with the fields coefficient, multiplicand, product and sum, and
## optionally output (default none: the section's output passes as it is),
## aux1 and aux2 (default the coefficient's), gain (needed with a gain:
## the product g*x) and gaincoefficient (default none: g is taken as
## given). q has all nine fields, each a quantizer or [].
function q = datapathquantizers (set, roundmode, overflowmode, fn, hasGain)
  if (! (isstruct (set) && isscalar (set)))
    error ('%s: a format set must be a struct with a field per role.', fn);
  end
  known = {'coefficient', 'aux1', 'aux2', 'multiplicand', 'product', 'sum', 'output', ...
           'gain', 'gaincoefficient'};
  unknown = setdiff (fieldnames (set), known);
  if (! isempty (unknown))
    error ('%s: unknown role "%s" in a format set; the roles are %s.', fn, unknown{1}, ...
           strjoin (known, ', '));
  end
  for role = {'coefficient', 'multiplicand', 'product', 'sum'}
    if (! isfield (set, role{1}) || isempty (set.(role{1})))
      error ('%s: a format set needs the role %s.', fn, role{1});
    end
  end
  if (hasGain && ! (isfield (set, 'gain') && ! isempty (set.gain)))
    error ('%s: with a gain G, a format set needs the role gain (the product G*X).', fn);
  end
  q = struct ();
  for role = known
    entry = [];
    if (isfield (set, role{1}))
      entry = set.(role{1});
    end
    if (isempty (entry) && ! isa (entry, 'quantum.quantizer'))
      switch (role{1})
        case {'aux1', 'aux2'}
          entry = set.coefficient;
        case 'output'
          entry = struct ('mode', 'none', 'format', []);
      end
    end
    if (isempty (entry) && ! isa (entry, 'quantum.quantizer'))
      q.(role{1}) = [];
    else
      q.(role{1}) = rolequantizer (entry, roundmode, overflowmode, fn, role{1});
    end
  end
end
