function checkexactoutput (fn, fmt)
  % checkexactoutput (fn, fmt): the bench's expected outputs are the model's
  % outputs, doubles, which hold every code of a format of up to 53 bits
  % exactly; a wider output format could lose bits there and is refused.
  if (fmt.w > 53)
    error (['%s: the %s format has %d bits, but the expected outputs come from the ' ...
            'model''s doubles, exact only up to 53 bits'], fn, fmt.role, fmt.w);
  end
end
