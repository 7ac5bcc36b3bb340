## g = gridof (v): the coarsest power of two of which every element of v is
## a multiple: the grid the values lie on. Inf when every element is zero
## (zero lies on every grid), 0 when one is not finite.
function g = gridof (v)
  v = abs (v(v != 0));
  if (isempty (v))
    g = Inf;
    return;
  end
  if (! all (isfinite (v)))
    g = 0;
    return;
  end
  ## v * 2^k is exact for these k, and being an integer is monotone in k:
  ## find the least k that makes them all integers. Below lo the smallest
  ## value is below 1, so no integer.
  lo = -floor (log2 (min (v))) - 1;
  hi = 1100;
  while (hi - lo > 1)
    k = floor ((lo + hi) / 2);
    scaled = v * 2 ^ k;
    if (all (scaled == round (scaled)))
      hi = k;
    else
      lo = k;
    end
  end
  g = 2 ^ -hi;
end
