## q = rolequantizer (spec, roundmode, overflowmode, fn, role): a new
## quantizer for one role of a datapath, from what a format set holds for
## it: a quantizer (a copy of it, with counts of its own), [wordlength
## fractionlength] (fixed), or a struct with the fields mode and format
## (and optionally roundmode and overflowmode), as morvikformats gives.
## roundmode and overflowmode apply where spec names none.
function q = rolequantizer (spec, roundmode, overflowmode, fn, role)
  if (isa (spec, 'quantum.quantizer'))
    if (strcmp (spec.Mode, 'none'))
      q = feval (class (spec), 'none');
    else
      q = feval (class (spec), spec.Mode, spec.RoundMode, spec.OverflowMode, spec.Format);
    end
    return;
  end
  mode = 'fixed';
  if (isnumeric (spec) && isreal (spec) && numel (spec) == 2)
    format = double (spec(:)');
  elseif (isstruct (spec) && isscalar (spec) && all (isfield (spec, {'mode', 'format'})))
    mode = spec.mode;
    format = spec.format;
    if (isfield (spec, 'roundmode'))
      roundmode = spec.roundmode;
    end
    if (isfield (spec, 'overflowmode'))
      overflowmode = spec.overflowmode;
    end
  else
    error ('%s: role %s must be a quantizer, [wordlength fractionlength] or a struct with mode and format.', ...
           fn, role);
  end
  try
    if (strcmp (mode, 'none'))
      q = quantum.quantizer ('none');
    else
      q = quantum.quantizer (mode, roundmode, overflowmode, format);
    end
  catch err
    error ('%s: role %s: %s', fn, role, err.message);
  end
end
