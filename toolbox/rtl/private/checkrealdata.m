function checkrealdata (fn, what, v, allowEmpty)
  % checkrealdata (fn, what, v, allowEmpty): refuses anything but a full,
  % real double vector of finite values (the circuits take real data only).
  ok = isa (v, 'double') && isreal (v) && ! issparse (v) && all (isfinite (v(:))) ...
       && (isvector (v) || (allowEmpty && isempty (v)));
  if (! ok)
    error ('%s: %s must be a real double vector of finite values (real data only)', fn, what);
  end
end
