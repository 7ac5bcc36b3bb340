## q = rolequantizer (entry, roundmode, overflowmode, fn, role): a new
## quantizer for one role of a datapath, from what a format set holds for
## it: a quantizer (a copy of it, with counts of its own), [wordlength
## fractionlength] (fixed), or a struct with the fields mode and format
## (and optionally roundmode and overflowmode), as morvikformats gives.
## roundmode and overflowmode apply where entry names none.
function q = rolequantizer (entry, roundmode, overflowmode, fn, role)
  if (isa (entry, 'quantum.quantizer'))
    if (strcmp (entry.Mode, 'none'))
      q = feval (class (entry), 'none');
    else
      q = feval (class (entry), entry.Mode, entry.RoundMode, entry.OverflowMode, entry.Format);
    end
    return;
  end
  mode = 'fixed';
  if (isnumeric (entry) && isreal (entry) && numel (entry) == 2)
    format = double (entry(:)');
  elseif (isstruct (entry) && isscalar (entry) && all (isfield (entry, {'mode', 'format'})))
    mode = entry.mode;
    format = entry.format;
    if (isfield (entry, 'roundmode'))
      roundmode = entry.roundmode;
    end
    if (isfield (entry, 'overflowmode'))
      overflowmode = entry.overflowmode;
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
