classdef quantizer < handle
  % quantum.quantizer: a number format that values are rounded into.
  %
  %   q = quantum.quantizer ()
  %   q = quantum.quantizer (setting, ...)
  %   q = quantum.quantizer ('Mode', m, 'RoundMode', r, 'OverflowMode', o, 'Format', f)
  %
  % The settings may come in any order; each is recognised by its value:
  %
  %   mode           'fixed' (two's complement), 'ufixed' (unsigned),
  %                  'float', 'single', 'double', 'none' (no quantization)
  %   round mode     'ceil', 'convergent' (nearest, ties to even),
  %                  'fix' (toward zero), 'floor', 'nearest' (nearest, ties
  %                  toward +Inf), 'round' (nearest, ties away from zero)
  %   overflow mode  'saturate', 'wrap' (fixed and ufixed only)
  %   format         [wordlength fractionlength] for fixed and ufixed,
  %                  [wordlength exponentlength] for float; single is
  %                  [32 8] and double [64 11]; none has no format
  %
  % Name/value pairs ('Mode', 'RoundMode', 'OverflowMode', 'Format'; names
  % are case-insensitive) may be mixed with positional settings. Defaults:
  % 'fixed', 'floor', 'saturate', [16 15]; a float quantizer without a
  % format is [32 8].
  %
  % Example:
  %   q = quantum.quantizer ('fixed', 'round', 'saturate', [16 15]);
  %   y = quantize (q, [0.1 -1.5 2])    % y = [3277 -32768 32767] / 32768
  %   noverflows (q)                    % 2
  %
  % Methods (each has its own help, e.g. help quantum.quantizer.quantize):
  %   quantize, eps, range, realmax, realmin, wordlength, fractionlength,
  %   exponentlength, noverflows, nunderflows, noperations, reset, disp,
  %   delete
  %
  % Properties (read-only): id (the native object's registry id), Mode,
  % RoundMode, OverflowMode, Format.
  %
  % See also: quantum.unitquantizer.

  properties (GetAccess = public, SetAccess = protected)
    % Registry id of the native quantizer behind this object.
    id = 0;
    Mode = '';
    RoundMode = '';
    OverflowMode = '';
    Format = [];
  end

  methods
    function obj = quantizer (varargin)
      settings = parseSettings (class (obj), varargin);
      obj.id = callBridge (obj, 'create', settings.Mode, settings.RoundMode, ...
                           settings.OverflowMode, settings.Format, ...
                           obj.isUnitVariant ());
      obj.Mode = callBridge (obj, 'mode', obj.id);
      obj.RoundMode = callBridge (obj, 'roundmode', obj.id);
      obj.OverflowMode = callBridge (obj, 'overflowmode', obj.id);
      obj.Format = callBridge (obj, 'format', obj.id);
    end

    function delete (obj)
      % delete (q): destroys the native quantizer behind q. Deleting twice
      % is harmless; a deleted quantizer can no longer be used.
      if (obj.id > 0)
        try
          __quantum_bridge__ ('destroy', obj.id);
        catch
          % Octave may be shutting down and the bridge be gone already.
        end
      end
    end

    function y = quantize (q, x)
      % y = quantize (q, x): x rounded into q's format, element by element.
      %
      % x is a real or complex double array of any shape; y has its shape
      % and is complex exactly when x is (even if every imaginary part
      % quantizes to zero). Each real and each imaginary part counts as one
      % operation; all real parts are quantized first, in column-major
      % order, then all imaginary parts.
      y = callBridge (q, 'quantize', q.id, x);
      if (iscomplex (x) && ! iscomplex (y))
        % Octave narrows an all-real result; a complex x stays complex,
        % since the filter chooses its arithmetic by complexity.
        y = complex (y);
      end
    end

    function e = eps (q)
      % e = eps (q): the format's smallest step: 2^-fractionlength for fixed
      % and ufixed, the distance from 1 to the next larger value for the
      % float modes, 0 for none.
      e = callBridge (q, 'eps', q.id);
    end

    function r = range (q)
      % r = range (q): [lowest highest], the finite ends of q's format
      % ([-Inf Inf] for none).
      r = callBridge (q, 'range', q.id);
    end

    function m = realmax (q)
      % m = realmax (q): the largest positive finite value of q's format.
      m = callBridge (q, 'realmax', q.id);
    end

    function m = realmin (q)
      % m = realmin (q): the smallest positive normal value of a float
      % format; eps (q) for fixed and ufixed.
      m = callBridge (q, 'realmin', q.id);
    end

    function n = wordlength (q)
      % n = wordlength (q): the format's word length in bits (0 for none).
      n = callBridge (q, 'wordlength', q.id);
    end

    function n = fractionlength (q)
      % n = fractionlength (q): the number of fraction bits: the format's
      % fraction length for fixed and ufixed, the stored significand bits
      % (wordlength - exponentlength - 1) for the float modes.
      n = callBridge (q, 'fractionlength', q.id);
    end

    function n = exponentlength (q)
      % n = exponentlength (q): the exponent bits of a float format; 0 for
      % fixed, ufixed and none.
      n = callBridge (q, 'exponentlength', q.id);
    end

    function n = noverflows (q)
      % n = noverflows (q): how many quantized values fell outside the
      % format's range since creation or the last reset (for the float
      % modes: finite values that became +-Inf).
      n = callBridge (q, 'noverflows', q.id);
    end

    function n = nunderflows (q)
      % n = nunderflows (q): how many nonzero values became zero since
      % creation or the last reset.
      n = callBridge (q, 'nunderflows', q.id);
    end

    function n = noperations (q)
      % n = noperations (q): how many values were quantized since creation
      % or the last reset.
      n = callBridge (q, 'noperations', q.id);
    end

    function reset (q)
      % reset (q): sets the overflow, underflow and operation counts to 0.
      callBridge (q, 'reset', q.id);
    end

    function disp (q)
      % disp (q): shows q's settings and counts.
      if (! callBridge (q, 'exists', q.id))
        printf ('  %s (deleted)\n', class (q));
        return;
      end
      if (isempty (q.Format))
        fmt = '';
      else
        fmt = sprintf (', [%d %d]', q.Format);
      end
      printf ('  %s: %s, %s, %s%s\n', class (q), q.Mode, q.RoundMode, ...
              q.OverflowMode, fmt);
      printf ('    eps %.17g, range [%.17g %.17g]\n', eps (q), range (q));
      printf ('    %d overflows, %d underflows, %d operations\n', ...
              noverflows (q), nunderflows (q), noperations (q));
    end
  end

  methods (Access = protected)
    function unit = isUnitVariant (obj)
      % Whether the native object maps values within eps of 1 to 1.
      unit = false;
    end
  end
end

function settings = parseSettings (owner, args)
  % The settings of a constructor call, in any order or as name/value pairs.
  modes = {'fixed', 'ufixed', 'float', 'single', 'double', 'none'};
  roundModes = {'ceil', 'convergent', 'fix', 'floor', 'nearest', 'round'};
  overflowModes = {'saturate', 'wrap'};
  options = {'Mode', 'RoundMode', 'OverflowMode', 'Format'};

  settings = struct ('Mode', 'fixed', 'RoundMode', 'floor', ...
                     'OverflowMode', 'saturate', 'Format', []);
  k = 1;
  while (k <= numel (args))
    arg = args{k};
    if (isnumeric (arg))
      settings.Format = checkFormat (owner, arg);
    elseif (! (ischar (arg) && (isrow (arg) || isempty (arg))))
      error ('quantum:badSetting', ...
             '%s: a setting must be a name or a numeric format, not a %s', ...
             owner, class (arg));
    elseif (any (strcmpi (arg, modes)))
      settings.Mode = lower (arg);
    elseif (any (strcmpi (arg, roundModes)))
      settings.RoundMode = lower (arg);
    elseif (any (strcmpi (arg, overflowModes)))
      settings.OverflowMode = lower (arg);
    elseif (any (strcmpi (arg, options)))
      name = options{strcmpi (arg, options)};
      if (k == numel (args))
        error ('quantum:badSetting', '%s: option ''%s'' needs a value', ...
               owner, name);
      end
      k += 1;
      value = args{k};
      if (strcmp (name, 'Format'))
        if (! isnumeric (value))
          error ('quantum:badSetting', ...
                 '%s: the value of ''Format'' must be numeric, not a %s', ...
                 owner, class (value));
        end
        settings.Format = checkFormat (owner, value);
      elseif (ischar (value) && isrow (value))
        % The native side names an unknown value.
        settings.(name) = lower (value);
      else
        error ('quantum:badSetting', ...
               '%s: the value of ''%s'' must be a name, not a %s', ...
               owner, name, class (value));
      end
    else
      error ('quantum:badSetting', ...
             '%s: unknown setting ''%s'' (not a mode, round mode, overflow mode or option name)', ...
             owner, arg);
    end
    k += 1;
  end
  if (isempty (settings.Format))
    if (strcmp (settings.Mode, 'float'))
      settings.Format = [32 8];
    else
      settings.Format = [16 15];
    end
  end
end

function format = checkFormat (owner, value)
  % The native side checks a format's size and lengths.
  if (! isreal (value))
    error ('quantum:badSetting', '%s: a format must be real, not complex', owner);
  end
  format = double (value(:).');
end

function varargout = callBridge (owner, varargin)
  % Calls the bridge module; its errors are reported as the owner's class's.
  try
    [varargout{1:nargout}] = __quantum_bridge__ (varargin{:});
  catch err
    msg = regexprep (err.message, '^__quantum_bridge__: ', '');
    identifier = err.identifier;
    if (isempty (identifier))
      identifier = 'quantum:bridge';
    end
    error (identifier, '%s: %s', class (owner), msg);
  end
end

%!demo
%! % One value in three formats, and what each format costs.
%! x = [0.1 -0.7 1.3];
%! q16 = quantum.quantizer ('fixed', 'round', 'saturate', [16 15]);
%! q8 = quantum.quantizer ('fixed', 'floor', 'wrap', [8 6]);
%! qf = quantum.quantizer ('float', 'convergent', [16 5]);
%! y16 = quantize (q16, x), y8 = quantize (q8, x), yf = quantize (qf, x)
%! noverflows (q16)   % 1.3 saturated to 1 - 2^-15
