## [format, range] = fitformat (lo, hi, signed, w, f, headroom, roundmode):
## the fixed (signed) or ufixed format with the fewest integer bits that
## holds every value from lo to hi, times 2^headroom, without an overflow
## once rounded by roundmode. Exactly one of w (the word length) and f (the
## fraction length) is given, the other []: the bits that the integer part
## does not need go to the fraction, or the word is as long as the integer
## part and f need. range is [lowest highest] of the format.
##
## A value fits when its rounding onto the format's grid is one of the
## format's codes, so a range just below a power of two that rounds up to
## it needs one bit more ("round" of 1 - 2^-17 onto [16 15] gives 1), and
## one just beyond that rounds back inside does not. An all-zero range
## needs no integer bit: signed formats keep their sign bit, [w w-1], and
## unsigned ones get [w w].
function [format, range] = fitformat (lo, hi, signed, w, f, headroom, roundmode)
  lo = lo * 2 ^ headroom;
  hi = hi * 2 ^ headroom;
  peak = max (abs ([lo hi]));
  if (peak == 0)
    m = double (signed);
  else
    ## Below the fewest integer bits that can hold peak, then upward.
    m = floor (log2 (peak)) - 1;
  end
  if (isempty (w))
    m = max (m, 1 - f);             # a word of at least one bit
  end
  while (true)
    if (isempty (w))
      format = [m + f, f];
    else
      format = [w, w - m];
    end
    range = formatrange (format, signed);
    if (peak == 0 || holds (lo, hi, format, signed, roundmode))
      break;
    end
    m += 1;
  end
end

function tf = holds (lo, hi, format, signed, roundmode)
  codes = roundcodes ([lo hi] * 2 ^ format(2), roundmode);
  if (signed)
    tf = codes(1) >= -2 ^ (format(1) - 1) && codes(2) <= 2 ^ (format(1) - 1) - 1;
  else
    tf = codes(1) >= 0 && codes(2) <= 2 ^ format(1) - 1;
  end
end

function c = roundcodes (v, roundmode)
  ## v is scaled by a power of two, so every operation here is exact.
  switch (roundmode)
    case 'floor'
      c = floor (v);
    case 'ceil'
      c = ceil (v);
    case 'fix'
      c = fix (v);
    case 'round'                    # ties away from zero
      c = round (v);
    case 'nearest'                  # ties toward +Inf
      c = floor (v + 0.5);
    case 'convergent'               # ties to even
      c = round (v);
      tie = abs (v - fix (v)) == 0.5;
      c(tie) = 2 * round (v(tie) / 2);
  end
end
