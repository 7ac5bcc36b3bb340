## h = headroombits (seen, range): how many bits the format's range [lowest
## highest] reaches beyond the values seen, [lo hi]: log2 of the ratio on
## the side that comes closer (negative when the values went beyond it); Inf
## when only zeros were seen, NaN when nothing was.
function h = headroombits (seen, range)
  if (seen(1) > seen(2))
    h = NaN;
    return;
  end
  h = Inf;
  if (seen(2) > 0)
    h = min (h, log2 (range(2) / seen(2)));
  end
  if (seen(1) < 0)
    h = min (h, log2 (range(1) / seen(1)));
  end
end
