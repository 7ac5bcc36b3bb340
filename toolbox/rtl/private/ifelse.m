## r = ifelse (c, a, b): a when c holds, else b (the emitters pick text by
## a flag inline).
function r = ifelse (c, a, b)
  if (c)
    r = a;
  else
    r = b;
  end
end
