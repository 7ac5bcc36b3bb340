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

classdef quantizer < handle
  ## -*- texinfo -*-
  ## @deftypefn  {} {@var{q} =} quantum.quantizer ()
  ## @deftypefnx {} {@var{q} =} quantum.quantizer (@var{setting}, @dots{})
  ## @deftypefnx {} {@var{q} =} quantum.quantizer (@qcode{"Mode"}, @var{m}, @qcode{"RoundMode"}, @var{r}, @qcode{"OverflowMode"}, @var{o}, @qcode{"Format"}, @var{f})
  ## A number format that values are rounded into, as a fixed-point datapath
  ## rounds them.
  ##
  ## The settings may come in any order; each is recognised by its value:
  ##
  ## @table @asis
  ## @item mode
  ## @qcode{"fixed"} (two's complement), @qcode{"ufixed"} (unsigned),
  ## @qcode{"float"}, @qcode{"single"}, @qcode{"double"}, @qcode{"none"} (no
  ## quantization).
  ##
  ## @item round mode
  ## @qcode{"ceil"}, @qcode{"convergent"} (nearest, ties to even),
  ## @qcode{"fix"} (toward zero), @qcode{"floor"}, @qcode{"nearest"}
  ## (nearest, ties toward +Inf), @qcode{"round"} (nearest, ties away from
  ## zero).
  ##
  ## @item overflow mode
  ## @qcode{"saturate"} or @qcode{"wrap"}; see Overflow below.
  ##
  ## @item format
  ## @code{[wordlength fractionlength]} for fixed and ufixed,
  ## @code{[wordlength exponentlength]} for float; single is @code{[32 8]},
  ## double @code{[64 11]}; none has no format.
  ## @end table
  ##
  ## Name/value pairs (@qcode{"Mode"}, @qcode{"RoundMode"},
  ## @qcode{"OverflowMode"}, @qcode{"Format"}; names are case-insensitive) may
  ## be mixed with positional settings; a later setting wins. Defaults:
  ## @qcode{"fixed"}, @qcode{"floor"}, @code{[16 15]}; the overflow mode is
  ## @qcode{"saturate"} for fixed and ufixed and @qcode{"wrap"} for the float
  ## modes; a float quantizer without a format is @code{[32 8]}.
  ##
  ## Fixed and ufixed values are multiples of 2^-fractionlength: fixed from
  ## -2^(wordlength-1) to 2^(wordlength-1)-1 times that step, ufixed from 0 to
  ## 2^wordlength-1 times it. Float formats are laid out as IEEE 754 lays out
  ## its formats: a sign bit, exponentlength bits of biased exponent and
  ## wordlength-exponentlength-1 fraction bits, with subnormals, signed zeros,
  ## infinities and NaN. A float format whose range a double could not hold
  ## is refused: an exponent length above 11, or 11 with a word length above
  ## 64. Word lengths run from 1 to 65536, fraction lengths from -65536 to
  ## 65536, exponent lengths from 2 to 11.
  ##
  ## @strong{Overflow.} For fixed and ufixed, @qcode{"saturate"} clamps a value
  ## beyond the range to its nearer end, @qcode{"wrap"} wraps it modulo
  ## 2^wordlength into the range. For the float modes, @qcode{"wrap"} follows
  ## IEEE 754: a value beyond realmax becomes +-realmax under @qcode{"fix"}, under
  ## @qcode{"floor"} when positive and under @qcode{"ceil"} when negative, and
  ## +-Inf otherwise (@qcode{"nearest"}, @qcode{"round"}, @qcode{"convergent"},
  ## @qcode{"ceil"} of a positive and @qcode{"floor"} of a negative value);
  ## @qcode{"saturate"} gives +-realmax whatever the round mode. Every one of
  ## these counts as an overflow.
  ##
  ## @strong{NaN and Inf.} Fixed and ufixed have neither: NaN becomes 0 and
  ## +-Inf the range's ends, each counted as an overflow. @qcode{"double"} and
  ## @qcode{"none"} keep a NaN as it is (sign and payload);
  ## @qcode{"single"} and @qcode{"float"} give what @code{double (single (x))}
  ## gives: a quiet NaN with its sign kept. Inside @code{morvik}, a NaN that
  ## the arithmetic makes (Inf - Inf, 0 * Inf) is Octave's positive quiet NaN.
  ##
  ## The settings are properties (@code{q.Mode}, @code{q.RoundMode},
  ## @code{q.OverflowMode}, @code{q.Format}) that may also be assigned, see
  ## @code{set}; @code{q.id} is the read-only registry id of the native
  ## quantizer behind @var{q}. Copies of the handle @var{q} share that one
  ## quantizer.
  ##
  ## Methods: @code{quantize}, @code{eps}, @code{range}, @code{realmax},
  ## @code{realmin}, @code{wordlength}, @code{fractionlength},
  ## @code{exponentlength}, @code{noverflows}, @code{nunderflows},
  ## @code{noperations}, @code{maxlog}, @code{minlog}, @code{reset},
  ## @code{get}, @code{set}, @code{num2int}, @code{int2num}, @code{num2hex},
  ## @code{hex2num}, @code{num2bin}, @code{bin2num}, @code{disp},
  ## @code{delete}. The quantizer is always the first argument:
  ## @code{quantize (q, x)}.
  ##
  ## Each method has its own help under its full name, e.g.
  ## @code{help quantum.quantizer.quantize}; Octave's help does not find a
  ## method by its bare name (@code{help quantize}). The tests and demos of
  ## the class run by its file: @code{test +quantum/quantizer} and
  ## @code{demo +quantum/quantizer}.
  ##
  ## Example:
  ## @example
  ## @group
  ## q = quantum.quantizer ("fixed", "round", "saturate", [16 15]);
  ## y = quantize (q, [0.1 -1.5 2])   # [3277 -32768 32767] / 32768
  ## noverflows (q)                   # 2
  ## num2hex (q, y)                   # ["0ccd"; "8000"; "7fff"]
  ## @end group
  ## @end example
  ##
  ## @seealso{quantum.unitquantizer, morvik}
  ## @end deftypefn

  properties (SetAccess = private)
    ## Registry id of the native quantizer behind this object.
    id = 0;
  endproperties

  ## The settings live in the native object only, so that every handle to it
  ## reads what it holds.
  properties (Dependent)
    Mode
    RoundMode
    OverflowMode
    Format
  endproperties

  methods
    ## The methods hand the quantizer itself to the bridge, which reads its
    ## id and looks it up in the registry: validity is the registry's to
    ## decide, so a deleted quantizer reaches the bridge and is refused
    ## there. The checks of the arguments that Octave sees run only when the
    ## bridge refuses a call, in the catch, so that a call that goes wrong
    ## gets the message it always got.

    function obj = quantizer (varargin)
      ## The bridge reads the common forms of settings itself and stores the
      ## new quantizer's id in obj, in one round trip. It leaves the other
      ## forms, and the settings that it refuses, to the parser here and to
      ## create, which says what is wrong.
      if (! __quantum_bridge__ ('new', obj, varargin))
        settings = parseSettings (class (obj), varargin);
        obj.id = callBridge (obj, 'create', settings.Mode, settings.RoundMode, ...
                             settings.OverflowMode, settings.Format, ...
                             isa (obj, 'quantum.unitquantizer'));
      endif
    endfunction

    function delete (obj)
      ## Its help is in +quantum/+quantizer/delete.m, where Octave's help
      ## finds it before a function of the same name on the path. The bridge
      ## ignores an id that names nothing (a construction that failed, a
      ## second delete).
      try
        __quantum_bridge__ ('destroy', obj);
      catch
        ## Octave may be shutting down and the bridge be gone already.
      end_try_catch
    endfunction

    function m = get.Mode (q)
      try
        m = __quantum_bridge__ ('mode', q);
      catch err
        bridgeFailure (q, err);
      end_try_catch
    endfunction

    function r = get.RoundMode (q)
      try
        r = __quantum_bridge__ ('roundmode', q);
      catch err
        bridgeFailure (q, err);
      end_try_catch
    endfunction

    function o = get.OverflowMode (q)
      try
        o = __quantum_bridge__ ('overflowmode', q);
      catch err
        bridgeFailure (q, err);
      end_try_catch
    endfunction

    function f = get.Format (q)
      try
        f = __quantum_bridge__ ('format', q);
      catch err
        bridgeFailure (q, err);
      end_try_catch
    endfunction

    function value = get (q, name)
      ## -*- texinfo -*-
      ## @deftypefn  {} {@var{s} =} get (@var{q})
      ## @deftypefnx {} {@var{value} =} get (@var{q}, @var{name})
      ## @deftypefnx {} {@var{values} =} get (@var{q}, @{@var{name}, @dots{}@})
      ## The settings of @var{q}, as @code{set} names them: without a name
      ## a struct with the fields @qcode{"Mode"}, @qcode{"RoundMode"},
      ## @qcode{"OverflowMode"} and @qcode{"Format"}; with a name
      ## (case-insensitive) that setting's value, the same as
      ## @code{q.@var{name}}; with a cell array of names a cell array of
      ## their values, of its shape.
      ##
      ## Example:
      ## @example
      ## @group
      ## q = quantum.quantizer ("fixed", "round", [8 6]);
      ## get (q, "roundmode")                # "round"
      ## get (q, @{"Mode", "Format"@})         # @{"fixed", [8 6]@}
      ## s = get (q);  s.OverflowMode        # "saturate"
      ## @end group
      ## @end example
      ## @seealso{set}
      ## @end deftypefn
      checkCall (q, 'get', 'get (q, name)');
      names = {'Mode', 'RoundMode', 'OverflowMode', 'Format'};
      if (nargin < 2)
        value = struct ('Mode', q.Mode, 'RoundMode', q.RoundMode, ...
                        'OverflowMode', q.OverflowMode, 'Format', q.Format);
        return;
      endif
      if (iscellstr (name))
        value = cell (size (name));
        for k = 1:numel (name)
          value{k} = q.(settingName (q, name{k}, names));
        endfor
      else
        value = q.(settingName (q, name, names));
      endif
    endfunction

    function set.Mode (q, value)
      set (q, 'Mode', value);
    endfunction

    function set.RoundMode (q, value)
      set (q, 'RoundMode', value);
    endfunction

    function set.OverflowMode (q, value)
      set (q, 'OverflowMode', value);
    endfunction

    function set.Format (q, value)
      set (q, 'Format', value);
    endfunction

    function set (q, varargin)
      ## -*- texinfo -*-
      ## @deftypefn  {} {} set (@var{q}, @var{name}, @var{value}, @dots{})
      ## @deftypefnx {} {} @var{q}.@var{name} = @var{value}
      ## Change the settings of @var{q}: @qcode{"Mode"}, @qcode{"RoundMode"},
      ## @qcode{"OverflowMode"} and @qcode{"Format"} (names are
      ## case-insensitive), validated as at construction.
      ##
      ## All pairs of one call take effect together, or, when one is bad,
      ## none does: the error says why and @var{q} stays as it was. The
      ## native quantizer behind @var{q} changes, so every handle to it
      ## (copies of @var{q}, a quantizer passed to @code{morvik} later) sees
      ## the new settings. The counts and the range log start afresh, even
      ## when no setting differs.
      ##
      ## When the mode changes and no @qcode{"Format"} comes in the same
      ## call, the format is kept between @qcode{"fixed"} and
      ## @qcode{"ufixed"}; any other change of mode takes the new mode's
      ## default, as at construction: @code{[16 15]} for fixed and ufixed,
      ## @code{[32 8]} for float (single, double and none have their own).
      ## The round and overflow modes are kept. A @qcode{"Format"} for
      ## single, double or none must be the mode's own (@code{[32 8]},
      ## @code{[64 11]}, @code{[]}).
      ##
      ## Example:
      ## @example
      ## @group
      ## q = quantum.quantizer ("fixed", [8 6]);
      ## q.RoundMode = "nearest";
      ## set (q, "Mode", "ufixed", "Format", [8 7]);
      ## q.Format = [12 11];
      ## @end group
      ## @end example
      ## @seealso{get}
      ## @end deftypefn
      checkCall (q, 'set', 'set (q, name, value, ...)');
      if (numel (varargin) == 0 || mod (numel (varargin), 2) != 0)
        error ('quantum:badSetting', ...
               '%s: set takes name/value pairs (Mode, RoundMode, OverflowMode, Format)', ...
               class (q));
      endif
      current = struct ('Mode', q.Mode, 'RoundMode', q.RoundMode, ...
                        'OverflowMode', q.OverflowMode, 'Format', q.Format);
      settings = current;
      formatGiven = false;
      for k = 1:2:numel (varargin)
        [name, value] = settingPair (class (q), varargin{k}, varargin{k+1});
        settings.(name) = value;
        formatGiven = formatGiven || strcmp (name, 'Format');
      endfor
      ownFormats = struct ('single', [32 8], 'double', [64 11], 'none', []);
      if (isfield (ownFormats, settings.Mode))
        own = ownFormats.(settings.Mode);
        if (formatGiven && ! isequal (settings.Format, own))
          error ('quantum:badSetting', ...
                 '%s: a %s quantizer has the format %s; set ''Mode'' to ''float'' for another', ...
                 class (q), settings.Mode, mat2str (own));
        endif
      elseif (! formatGiven && ! strcmp (settings.Mode, current.Mode)
              && ! (isFixedMode (settings.Mode) && isFixedMode (current.Mode)))
        settings.Format = defaultFormat (settings.Mode);
      endif
      callBridge (q, 'reconfigure', q, settings.Mode, settings.RoundMode, ...
                  settings.OverflowMode, settings.Format);
    endfunction

    function y = quantize (q, x)
      ## -*- texinfo -*-
      ## @deftypefn {} {@var{y} =} quantize (@var{q}, @var{x})
      ## @var{x} rounded into the format of @var{q}, element by element.
      ##
      ## @var{x} is a real or complex double array of any shape; @var{y} has
      ## its shape and is complex exactly when @var{x} is (even if every
      ## imaginary part quantizes to zero). Each real and each imaginary part
      ## counts as one operation; all real parts are quantized first, in
      ## column-major order, then all imaginary parts.
      ##
      ## Values beyond the range overflow as the overflow mode says (see
      ## @code{help quantum.quantizer}): for fixed and ufixed
      ## @qcode{"saturate"} clamps and @qcode{"wrap"} wraps; for the float
      ## modes @qcode{"wrap"} gives +-realmax or +-Inf by IEEE 754's rule for
      ## the round mode, @qcode{"saturate"} always +-realmax. Fixed and ufixed
      ## turn NaN into 0 and +-Inf into the range's ends, as overflows;
      ## @qcode{"double"} and @qcode{"none"} keep a NaN's sign and payload;
      ## @qcode{"single"} and @qcode{"float"} give the quiet NaN, sign kept,
      ## that @code{double (single (x))} gives. A nonzero value that becomes
      ## zero is an underflow.
      ##
      ## Every value presented, before rounding and NaN excepted, enters the
      ## range log (@code{maxlog}, @code{minlog}).
      ##
      ## Example:
      ## @example
      ## @group
      ## q = quantum.quantizer ("fixed", "floor", "wrap", [8 6]);
      ## quantize (q, [0.3 2.5 -0.01])   # [0.296875 -1.5 -0.015625]
      ## @end group
      ## @end example
      ## @end deftypefn
      ## The bridge keeps a complex result complex.
      try
        y = __quantum_bridge__ ('quantize', q, x);
      catch err
        checkCall (q, 'quantize', 'quantize (q, x)', nargin, 'x, the values to quantize');
        if (! (isa (x, 'double') && ! issparse (x)))
          error ('quantum:badArgument', ...
                 '%s: quantize: argument 2 (x, the values to quantize) must be a full double array, got %s', ...
                 class (q), argDescription (x));
        endif
        bridgeFailure (q, err);
      end_try_catch
    endfunction

    function e = eps (q)
      ## -*- texinfo -*-
      ## @deftypefn {} {@var{e} =} eps (@var{q})
      ## The smallest step of the format of @var{q}: 2^-fractionlength for
      ## fixed and ufixed, the distance from 1 to the next larger value for
      ## the float modes, 0 for none.
      ##
      ## Example: @code{eps (quantum.quantizer ("fixed", [16 15]))} is 2^-15.
      ## @end deftypefn
      try
        e = __quantum_bridge__ ('eps', q);
      catch err
        bridgeFailure (q, err);
      end_try_catch
    endfunction

    function r = range (q)
      ## Its help is in +quantum/+quantizer/range.m, where Octave's help
      ## finds it before the statistics function of the same name.
      try
        r = __quantum_bridge__ ('range', q);
      catch err
        bridgeFailure (q, err);
      end_try_catch
    endfunction

    function m = realmax (q)
      ## -*- texinfo -*-
      ## @deftypefn {} {@var{m} =} realmax (@var{q})
      ## The largest positive finite value of the format of @var{q} (+Inf for
      ## none).
      ##
      ## Example: @code{realmax (quantum.quantizer ("float", [16 5]))} is
      ## 65504.
      ## @end deftypefn
      try
        m = __quantum_bridge__ ('realmax', q);
      catch err
        bridgeFailure (q, err);
      end_try_catch
    endfunction

    function m = realmin (q)
      ## -*- texinfo -*-
      ## @deftypefn {} {@var{m} =} realmin (@var{q})
      ## The smallest positive normal value of a float format; @code{eps (q)}
      ## for fixed and ufixed, 0 for none.
      ##
      ## Example: @code{realmin (quantum.quantizer ("float", [16 5]))} is
      ## 2^-14.
      ## @end deftypefn
      try
        m = __quantum_bridge__ ('realmin', q);
      catch err
        bridgeFailure (q, err);
      end_try_catch
    endfunction

    function n = wordlength (q)
      ## -*- texinfo -*-
      ## @deftypefn {} {@var{n} =} wordlength (@var{q})
      ## The word length of the format of @var{q} in bits (0 for none).
      ## @end deftypefn
      try
        n = __quantum_bridge__ ('wordlength', q);
      catch err
        bridgeFailure (q, err);
      end_try_catch
    endfunction

    function n = fractionlength (q)
      ## -*- texinfo -*-
      ## @deftypefn {} {@var{n} =} fractionlength (@var{q})
      ## The number of fraction bits: the fraction length of a fixed or
      ## ufixed format, the stored significand bits
      ## (wordlength - exponentlength - 1) of a float format, 0 for none.
      ## @end deftypefn
      try
        n = __quantum_bridge__ ('fractionlength', q);
      catch err
        bridgeFailure (q, err);
      end_try_catch
    endfunction

    function n = exponentlength (q)
      ## -*- texinfo -*-
      ## @deftypefn {} {@var{n} =} exponentlength (@var{q})
      ## The exponent bits of a float format; 0 for fixed, ufixed and none.
      ## @end deftypefn
      try
        n = __quantum_bridge__ ('exponentlength', q);
      catch err
        bridgeFailure (q, err);
      end_try_catch
    endfunction

    function n = noverflows (q)
      ## -*- texinfo -*-
      ## @deftypefn {} {@var{n} =} noverflows (@var{q})
      ## How many quantized values overflowed since creation or the last
      ## reset: for fixed and ufixed values outside the range (NaN and +-Inf
      ## included), for the float modes finite values beyond realmax.
      ##
      ## Example:
      ## @example
      ## @group
      ## q = quantum.quantizer ("fixed", [8 7]);
      ## quantize (q, [0.5 1 -2]);
      ## noverflows (q)   # 2
      ## @end group
      ## @end example
      ## @end deftypefn
      try
        n = __quantum_bridge__ ('noverflows', q);
      catch err
        bridgeFailure (q, err);
      end_try_catch
    endfunction

    function n = nunderflows (q)
      ## -*- texinfo -*-
      ## @deftypefn {} {@var{n} =} nunderflows (@var{q})
      ## How many nonzero values became zero since creation or the last
      ## reset.
      ## @end deftypefn
      try
        n = __quantum_bridge__ ('nunderflows', q);
      catch err
        bridgeFailure (q, err);
      end_try_catch
    endfunction

    function n = noperations (q)
      ## -*- texinfo -*-
      ## @deftypefn {} {@var{n} =} noperations (@var{q})
      ## How many values were quantized since creation or the last reset.
      ## @end deftypefn
      try
        n = __quantum_bridge__ ('noperations', q);
      catch err
        bridgeFailure (q, err);
      end_try_catch
    endfunction

    function m = maxlog (q)
      ## -*- texinfo -*-
      ## @deftypefn {} {@var{m} =} maxlog (@var{q})
      ## The largest value presented to @var{q}'s quantize since creation or
      ## the last reset, taken before quantization (NaN is never logged);
      ## -Inf when nothing was logged. Values that @code{morvik} presents
      ## count as well as those of @code{quantize}; a value wider than a
      ## double is shown rounded to the nearest double.
      ##
      ## The range log is how a format is chosen: run the datapath with
      ## generous quantizers, then read what reached each of them.
      ##
      ## Example:
      ## @example
      ## @group
      ## q = quantum.quantizer ("fixed", [8 7]);
      ## quantize (q, [0.25 -3 NaN 1.5]);
      ## [minlog(q), maxlog(q)]   # [-3 1.5]
      ## @end group
      ## @end example
      ## @seealso{minlog, reset}
      ## @end deftypefn
      try
        m = __quantum_bridge__ ('maxlog', q);
      catch err
        bridgeFailure (q, err);
      end_try_catch
    endfunction

    function m = minlog (q)
      ## -*- texinfo -*-
      ## @deftypefn {} {@var{m} =} minlog (@var{q})
      ## The smallest value presented to @var{q}'s quantize since creation or
      ## the last reset, taken before quantization (NaN is never logged);
      ## +Inf when nothing was logged. See @code{maxlog}.
      ## @seealso{maxlog, reset}
      ## @end deftypefn
      try
        m = __quantum_bridge__ ('minlog', q);
      catch err
        bridgeFailure (q, err);
      end_try_catch
    endfunction

    function reset (q)
      ## -*- texinfo -*-
      ## @deftypefn {} {} reset (@var{q})
      ## Set the overflow, underflow and operation counts of @var{q} to 0 and
      ## empty its range log. The settings stay.
      ## @end deftypefn
      try
        __quantum_bridge__ ('reset', q);
      catch err
        bridgeFailure (q, err);
      end_try_catch
    endfunction

    function k = num2int (q, x)
      ## -*- texinfo -*-
      ## @deftypefn {} {@var{k} =} num2int (@var{q}, @var{x})
      ## The integer codes of the values @var{x} in the format of @var{q},
      ## the shape of @var{x} kept.
      ##
      ## @table @asis
      ## @item fixed
      ## the two's-complement integer @var{k} with x = k * 2^-fractionlength;
      ## @item ufixed
      ## the unsigned integer @var{k} with x = k * 2^-fractionlength;
      ## @item float, single, double
      ## the stored bit pattern (sign, biased exponent, fraction) read as an
      ## unsigned integer.
      ## @end table
      ##
      ## The codes are of class double when the word length is at most 53,
      ## otherwise int64 (fixed) or uint64 (ufixed and the float modes); word
      ## lengths above 64 have codes only through @code{num2hex} and
      ## @code{num2bin}.
      ##
      ## @var{x} must be real and hold values of the format already: a value
      ## off the format's grid or out of its range, or NaN or Inf for fixed
      ## and ufixed, is an error that names the first such element and why;
      ## nothing is quantized here (call @code{quantize} first). A NaN of
      ## single or float exports as the format's quiet NaN with the sign and
      ## the leading payload bits kept, one of double with all its bits. None
      ## has no codes.
      ##
      ## Example:
      ## @example
      ## @group
      ## q = quantum.quantizer ("fixed", [8 4]);
      ## num2int (q, [0.5 -1 7.9375])   # [8 -16 127]
      ## @end group
      ## @end example
      ## @seealso{int2num, num2hex, num2bin}
      ## @end deftypefn
      try
        k = __quantum_bridge__ ('num2int', q, x);
      catch err
        checkCall (q, 'num2int', 'num2int (q, x)', nargin, 'x, the values to export');
        checkExportedValues (q, 'num2int', x);
        bridgeFailure (q, err);
      end_try_catch
    endfunction

    function x = int2num (q, k)
      ## -*- texinfo -*-
      ## @deftypefn {} {@var{x} =} int2num (@var{q}, @var{k})
      ## The values of the integer codes @var{k} (any real numeric array of
      ## whole numbers; a logical array is none) in the format of @var{q},
      ## exactly, the shape of @var{k} kept; the inverse of @code{num2int}.
      ##
      ## A code outside the format's codes (-2^(w-1) to 2^(w-1)-1 for fixed,
      ## 0 to 2^w-1 otherwise), a number that is not whole, or a code whose
      ## value a double cannot hold exactly (formats wider than a double) is
      ## an error that names the first such element. A NaN code of single or
      ## float gives a quiet NaN with its sign and leading payload bits; one
      ## of double gives exactly its bits.
      ##
      ## Example:
      ## @example
      ## @group
      ## q = quantum.quantizer ("fixed", [8 4]);
      ## int2num (q, int8 ([8 -16 127]))   # [0.5 -1 7.9375]
      ## @end group
      ## @end example
      ## @seealso{num2int, hex2num, bin2num}
      ## @end deftypefn
      try
        x = __quantum_bridge__ ('int2num', q, k);
      catch err
        checkCall (q, 'int2num', 'int2num (q, k)', nargin, 'k, the integer codes');
        if (! (isnumeric (k) && isreal (k) && ! issparse (k)))
          error ('quantum:badArgument', ...
                 '%s: int2num: argument 2 (k, the integer codes) must be a real full numeric array, got %s', ...
                 class (q), argDescription (k));
        endif
        bridgeFailure (q, err);
      end_try_catch
    endfunction

    function h = num2hex (q, x)
      ## -*- texinfo -*-
      ## @deftypefn {} {@var{h} =} num2hex (@var{q}, @var{x})
      ## The codes of the values @var{x} as hex strings: a char matrix with
      ## one row per element of @var{x} in column-major order, each of
      ## exactly ceil(w/4) lower-case hex digits, w being the word length.
      ## A row holds the w-bit pattern (two's complement for fixed) with the
      ## unused top bits of its leading digit zero, as HDL test benches read
      ## them (@code{$readmemh}). Exact for any word length.
      ##
      ## Values must already be values of the format, as for @code{num2int}.
      ##
      ## Example:
      ## @example
      ## @group
      ## q = quantum.quantizer ("fixed", [12 8]);
      ## num2hex (q, [1.5; -0.5])   # ["180"; "f80"]
      ## @end group
      ## @end example
      ## @seealso{hex2num, num2bin, num2int}
      ## @end deftypefn
      try
        h = __quantum_bridge__ ('num2hex', q, x);
      catch err
        checkCall (q, 'num2hex', 'num2hex (q, x)', nargin, 'x, the values to export');
        checkExportedValues (q, 'num2hex', x);
        bridgeFailure (q, err);
      end_try_catch
    endfunction

    function x = hex2num (q, h)
      ## -*- texinfo -*-
      ## @deftypefn {} {@var{x} =} hex2num (@var{q}, @var{h})
      ## The values of hex codes, a column with one element per row of the
      ## char matrix (or cell array of strings) @var{h}; the inverse of
      ## @code{num2hex}. Each row must hold exactly ceil(w/4) hex digits
      ## (either case), with no bits set beyond the word length; a wrong
      ## length, a bad digit and a code whose value a double cannot hold are
      ## errors that say so.
      ##
      ## Example:
      ## @example
      ## @group
      ## q = quantum.quantizer ("fixed", [12 8]);
      ## hex2num (q, ["180"; "f80"])   # [1.5; -0.5]
      ## @end group
      ## @end example
      ## @seealso{num2hex, bin2num, int2num}
      ## @end deftypefn
      ## The bridge reads a char matrix or a cell array of codes of the
      ## right length; any other call takes the way that checks.
      try
        x = __quantum_bridge__ ('hex2num', q, h);
      catch
        checkCall (q, 'hex2num', 'hex2num (q, h)', nargin, 'h, the hex codes');
        x = callBridge (q, 'hex2num', q, digitRows (q, 'hex2num', h, 4, 'h, the hex codes'));
      end_try_catch
    endfunction

    function s = num2bin (q, x)
      ## -*- texinfo -*-
      ## @deftypefn {} {@var{s} =} num2bin (@var{q}, @var{x})
      ## The codes of the values @var{x} as binary strings: a char matrix
      ## with one row per element of @var{x} in column-major order, each of
      ## exactly w binary digits, the w-bit pattern (two's complement for
      ## fixed). Values must already be values of the format, as for
      ## @code{num2int}.
      ##
      ## Example:
      ## @example
      ## @group
      ## q = quantum.quantizer ("fixed", [4 2]);
      ## num2bin (q, [0.75; -2])   # ["0011"; "1000"]
      ## @end group
      ## @end example
      ## @seealso{bin2num, num2hex, num2int}
      ## @end deftypefn
      try
        s = __quantum_bridge__ ('num2bin', q, x);
      catch err
        checkCall (q, 'num2bin', 'num2bin (q, x)', nargin, 'x, the values to export');
        checkExportedValues (q, 'num2bin', x);
        bridgeFailure (q, err);
      end_try_catch
    endfunction

    function x = bin2num (q, s)
      ## -*- texinfo -*-
      ## @deftypefn {} {@var{x} =} bin2num (@var{q}, @var{s})
      ## The values of binary codes, a column with one element per row of the
      ## char matrix (or cell array of strings) @var{s}; the inverse of
      ## @code{num2bin}. Each row must hold exactly w binary digits; a wrong
      ## length, a bad digit and a code whose value a double cannot hold are
      ## errors that say so.
      ##
      ## Example:
      ## @example
      ## @group
      ## q = quantum.quantizer ("fixed", [4 2]);
      ## bin2num (q, ["0011"; "1000"])   # [0.75; -2]
      ## @end group
      ## @end example
      ## @seealso{num2bin, hex2num, int2num}
      ## @end deftypefn
      ## The bridge reads a char matrix or a cell array of codes of the
      ## right length; any other call takes the way that checks.
      try
        x = __quantum_bridge__ ('bin2num', q, s);
      catch
        checkCall (q, 'bin2num', 'bin2num (q, s)', nargin, 's, the binary codes');
        x = callBridge (q, 'bin2num', q, digitRows (q, 'bin2num', s, 1, 's, the binary codes'));
      end_try_catch
    endfunction

    function disp (q)
      ## -*- texinfo -*-
      ## @deftypefn {} {} disp (@var{q})
      ## Show the settings of @var{q}, its format's step and range, its
      ## counts and its range log.
      ## @end deftypefn
      if (! callBridge (q, 'exists', q))
        printf ('  %s (deleted)\n', class (q));
        return;
      endif
      fmt = q.Format;
      if (isempty (fmt))
        fmt = '';
      else
        fmt = sprintf (', [%d %d]', fmt);
      endif
      printf ('  %s: %s, %s, %s%s\n', class (q), q.Mode, q.RoundMode, ...
              q.OverflowMode, fmt);
      printf ('    eps %.17g, range [%.17g %.17g]\n', eps (q), range (q));
      printf ('    %d overflows, %d underflows, %d operations\n', ...
              noverflows (q), nunderflows (q), noperations (q));
      if (minlog (q) > maxlog (q))
        printf ('    range log empty\n');
      else
        printf ('    range log [%.17g %.17g]\n', minlog (q), maxlog (q));
      endif
    endfunction
  endmethods
endclassdef

function settings = parseSettings (owner, args)
  ## The settings of a constructor call, in any order or as name/value pairs.
  modes = {'fixed', 'ufixed', 'float', 'single', 'double', 'none'};
  roundModes = {'ceil', 'convergent', 'fix', 'floor', 'nearest', 'round'};
  overflowModes = {'saturate', 'wrap'};
  options = {'Mode', 'RoundMode', 'OverflowMode', 'Format'};

  settings = struct ('Mode', 'fixed', 'RoundMode', 'floor', ...
                     'OverflowMode', '', 'Format', []);
  k = 1;
  while (k <= numel (args))
    arg = args{k};
    if (isnumeric (arg))
      settings.Format = checkFormat (owner, arg);
    elseif (! (ischar (arg) && (isrow (arg) || isempty (arg))))
      error ('quantum:badSetting', ...
             '%s: argument %d (a setting) must be a name or a numeric format, got %s', ...
             owner, k, argDescription (arg));
    elseif (any (strcmpi (arg, modes)))
      settings.Mode = lower (arg);
    elseif (any (strcmpi (arg, roundModes)))
      settings.RoundMode = lower (arg);
    elseif (any (strcmpi (arg, overflowModes)))
      settings.OverflowMode = lower (arg);
    elseif (any (strcmpi (arg, options)))
      if (k == numel (args))
        error ('quantum:badSetting', '%s: option ''%s'' needs a value (argument %d is the last)', ...
               owner, options{strcmpi (arg, options)}, k);
      endif
      [name, value] = settingPair (owner, arg, args{k+1});
      settings.(name) = value;
      k += 1;
    else
      error ('quantum:badSetting', ...
             '%s: unknown setting %s in argument %d (not a mode, round mode, overflow mode or option name)', ...
             owner, shownText (arg), k);
    endif
    k += 1;
  endwhile
  if (isempty (settings.Format))
    settings.Format = defaultFormat (settings.Mode);
  endif
  if (isempty (settings.OverflowMode))
    ## Fixed point saturates unless told otherwise; the float modes overflow
    ## as IEEE 754 does.
    if (any (strcmp (settings.Mode, {'float', 'single', 'double'})))
      settings.OverflowMode = 'wrap';
    else
      settings.OverflowMode = 'saturate';
    endif
  endif
endfunction

function [name, value] = settingPair (owner, name, value)
  ## One name/value pair, name matched without regard to case; the native
  ## side checks the value itself and names an unknown one.
  options = {'Mode', 'RoundMode', 'OverflowMode', 'Format'};
  if (! (ischar (name) && isrow (name)))
    error ('quantum:badSetting', ...
           '%s: a setting''s name must be Mode, RoundMode, OverflowMode or Format, got %s', ...
           owner, argDescription (name));
  elseif (! any (strcmpi (name, options)))
    error ('quantum:badSetting', ...
           '%s: unknown setting %s (expected Mode, RoundMode, OverflowMode or Format)', ...
           owner, shownText (name));
  endif
  name = options{strcmpi (name, options)};
  if (strcmp (name, 'Format'))
    if (! isnumeric (value))
      error ('quantum:badSetting', ...
             '%s: the value of ''Format'' must be numeric, got %s', ...
             owner, argDescription (value));
    endif
    value = checkFormat (owner, value);
  elseif (ischar (value) && isrow (value))
    if (! isPrintable (value))
      error ('quantum:badSetting', ...
             '%s: the value of ''%s'' must be a name of printable ASCII characters, not %s', ...
             owner, name, shownText (value));
    endif
    value = lower (value);
  else
    error ('quantum:badSetting', ...
           '%s: the value of ''%s'' must be a name, got %s', ...
           owner, name, argDescription (value));
  endif
endfunction

function tf = isPrintable (text)
  tf = all (text >= ' ' & text <= '~');
endfunction

function shown = shownText (text)
  ## Text as a message quotes it: 'text' when printable, else its character
  ## codes, so that the message stays valid text whatever was passed.
  if (isPrintable (text))
    shown = ['''' text ''''];
  else
    shown = sprintf ('char(%s)', mat2str (double (text)));
  endif
endfunction

function format = defaultFormat (mode)
  ## The format a mode takes when none is given.
  if (strcmp (mode, 'float'))
    format = [32 8];
  else
    format = [16 15];
  endif
endfunction

function tf = isFixedMode (mode)
  tf = any (strcmp (mode, {'fixed', 'ufixed'}));
endfunction

function format = checkFormat (owner, value)
  ## The native side checks a format's size and lengths.
  if (! isreal (value))
    error ('quantum:badSetting', '%s: a format must be real, not complex', owner);
  endif
  format = double (value(:).');
endfunction

function text = digitRows (q, fn, text, digitBits, role)
  ## The codes of fn (hex2num, bin2num), its argument 2, as a char matrix
  ## with a row of the word's digit count for each code. The strings of a
  ## cell array are checked for their length first (char () would pad the
  ## short ones with blanks); the native side checks the digits, and says
  ## that none has no codes.
  isMatrix = ischar (text) && ndims (text) == 2;
  if (! (isMatrix || iscellstr (text)))
    error ('quantum:badArgument', ...
           '%s: %s: argument 2 (%s) must be a char matrix with one code a row, or a cell array of strings, got %s', ...
           class (q), fn, role, argDescription (text));
  endif
  digits = ceil (wordlength (q) / digitBits);
  name = strtok (role, ',');
  if (isMatrix)
    lengths = columns (text) * ones (min (rows (text), 1), 1);
    where = sprintf ('the rows of %s', name);
  else
    lengths = cellfun (@numel, text(:));
  endif
  bad = find (lengths != digits, 1);
  if (digits > 0 && ! isempty (bad))
    if (! isMatrix)
      where = sprintf ('element %d of %s', bad, name);
    endif
    what = 'binary';
    if (digitBits == 4)
      what = 'hex';
    endif
    error ('quantum:badCode', ...
           '%s: %s: each code must hold exactly %d %s digits for a word of %d bits, not %d (%s, argument 2)', ...
           class (q), fn, digits, what, wordlength (q), lengths(bad), where);
  endif
  if (! isMatrix)
    text = char (text(:));
    if (isempty (text))
      text = char (zeros (0, digits));
    endif
  endif
endfunction

function checkCall (q, fn, usage, given, secondRole)
  ## A method's call: the quantizer first and, when the method takes a
  ## second argument (secondRole names it), that one given. Octave calls a
  ## method when any argument is a quantizer, so quantize (x, q) arrives
  ## here with the arguments swapped.
  if (! isa (q, 'quantum.quantizer'))
    error ('quantum:badArgument', ...
           'quantum.quantizer: %s: argument 1 (q, the quantizer) must be a quantum.quantizer, got %s; the call is %s', ...
           fn, argDescription (q), usage);
  endif
  if (nargin == 5 && given < 2)
    error ('quantum:badArgument', ...
           '%s: %s: argument 2 (%s) is missing; the call is %s', class (q), fn, secondRole, usage);
  endif
endfunction

function checkExportedValues (q, fn, x)
  ## The values that num2int, num2hex and num2bin export: a full real
  ## double array (the checks of each value follow on the native side).
  if (isa (x, 'double') && ! issparse (x) && isreal (x))
    return;
  endif
  hint = '';
  if (isnumeric (x) && iscomplex (x))
    hint = sprintf ('; export the real and imaginary parts apart: %s (q, real (x)), %s (q, imag (x))', fn, fn);
  endif
  error ('quantum:badArgument', ...
         '%s: %s: argument 2 (x, the values to export) must be a full real double array, got %s%s', ...
         class (q), fn, argDescription (x), hint);
endfunction

function name = settingName (q, name, names)
  ## The setting a name given to get stands for, matched without regard to case.
  if (ischar (name) && isrow (name) && any (strcmpi (name, names)))
    name = names{strcmpi (name, names)};
    return;
  endif
  if (ischar (name) && (isrow (name) || isempty (name)))
    given = shownText (name);
  else
    given = argDescription (name);
  endif
  error ('quantum:badSetting', ...
         '%s: get: argument 2 (the setting''s name) must be Mode, RoundMode, OverflowMode or Format, got %s', ...
         class (q), given);
endfunction

function s = argDescription (v)
  ## What v is, for a message that says what an argument got: its size and
  ## class, as in "a 1-by-5 double", "an 8-by-1 char" or "a 1-by-2 complex
  ## double".
  dims = strjoin (arrayfun (@num2str, size (v), 'UniformOutput', false), '-by-');
  kind = class (v);
  if (isnumeric (v) && iscomplex (v))
    kind = ['complex ' kind];
  endif
  if (issparse (v))
    kind = ['sparse ' kind];
  endif
  ## "an" before eight, eleven and eighteen, alone or with thousands after them
  lead = dims(1:find ([dims '-'] == '-', 1) - 1);
  if (lead(1) == '8' || (mod (numel (lead), 3) == 2 && any (strcmp (lead(1:2), {'11', '18'}))))
    article = 'an';
  else
    article = 'a';
  endif
  s = sprintf ('%s %s %s', article, dims, kind);
endfunction

function varargout = callBridge (owner, varargin)
  ## Calls the bridge module; its errors are reported as bridgeFailure says.
  try
    [varargout{1:nargout}] = __quantum_bridge__ (varargin{:});
  catch err
    bridgeFailure (owner, err);
  end_try_catch
endfunction

function bridgeFailure (owner, err)
  ## An error of the bridge module, reported as the owner's class's, except
  ## Octave's out-of-memory error, which stays Octave's. A message may quote
  ## a value that is not valid UTF-8, so it is handled as bytes.
  if (strcmp (err.identifier, 'Octave:bad-alloc'))
    rethrow (err);
  endif
  msg = err.message;
  prefix = '__quantum_bridge__: ';
  if (strncmp (msg, prefix, numel (prefix)))
    msg = msg(numel (prefix) + 1:end);
  endif
  identifier = err.identifier;
  if (isempty (identifier))
    identifier = 'quantum:bridge';
  endif
  error (identifier, '%s: %s', class (owner), msg);
endfunction

%!demo
%! ## One value in three formats, and what each format costs.
%! x = [0.1 -0.7 1.3];
%! q16 = quantum.quantizer ('fixed', 'round', 'saturate', [16 15]);
%! q8 = quantum.quantizer ('fixed', 'floor', 'wrap', [8 6]);
%! qf = quantum.quantizer ('float', 'convergent', [16 5]);
%! y16 = quantize (q16, x), y8 = quantize (q8, x), yf = quantize (qf, x)
%! noverflows (q16)   # 1.3 saturated to 1 - 2^-15

%!demo
%! ## Words for an HDL test bench: quantize, then export.
%! q = quantum.quantizer ('fixed', 'round', 'saturate', [12 10]);
%! x = quantize (q, 0.9 * sin (2 * pi * (0:7)' / 8));
%! num2hex (q, x)
%! num2int (q, x)'

%!test
%! q = quantum.quantizer ('fixed', 'round', 'saturate', [16 15]);
%! y = quantize (q, [0.1 -1.5 2]);
%! assert (y, [3277 -32768 32767] / 32768);
%! assert (noverflows (q), 2);
%! assert ([minlog(q), maxlog(q)], [-1.5 2]);
%! assert (num2hex (q, y), ['0ccd'; '8000'; '7fff']);

%!test
%! q = quantum.quantizer ('fixed', [8 4]);
%! k = num2int (q, [0.5 -1 7.9375]);
%! assert (k, [8 -16 127]);
%! assert (int2num (q, int8 (k)), [0.5 -1 7.9375]);
%! assert (bin2num (q, num2bin (q, [0.5; -1])), [0.5; -1]);

%!test
%! q = quantum.quantizer ('fixed', [8 6]);
%! quantize (q, 3);
%! q.RoundMode = 'nearest';
%! set (q, 'Mode', 'ufixed', 'Format', [8 7]);
%! assert ({q.Mode, q.RoundMode, q.Format, noperations(q)}, ...
%!         {'ufixed', 'nearest', [8 7], 0});

%!error <not a value of the format> num2int (quantum.quantizer ('fixed', [8 4]), 0.03)
