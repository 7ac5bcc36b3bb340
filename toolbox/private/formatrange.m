## range = formatrange (format, signed): [lowest highest] of the fixed
## (signed) or ufixed format [wordlength fractionlength].
function range = formatrange (format, signed)
  step = 2 ^ -format(2);
  if (signed)
    range = [-2 ^ (format(1) - 1), 2 ^ (format(1) - 1) - 1] * step;
  else
    range = [0, 2 ^ format(1) - 1] * step;
  end
end
