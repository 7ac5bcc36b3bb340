function assertSameBits (actual, expected, what)
  % assertSameBits (actual, expected, what): fails unless actual and
  % expected are double arrays of the same size and complexity whose real
  % and imaginary parts agree bit for bit (so -0 differs from 0). what
  % names the compared value in the message.
  assert (isa (actual, 'double'), '%s: class %s, expected double', what, class (actual));
  assert (isequal (size (actual), size (expected)), '%s: size [%s], expected [%s]', ...
          what, num2str (size (actual)), num2str (size (expected)));
  assert (iscomplex (actual) == iscomplex (expected), '%s: complexity %d, expected %d', ...
          what, iscomplex (actual), iscomplex (expected));
  partNames = {'real', 'imag'};
  partFunctions = {@real, @imag};
  for k = 1:1 + iscomplex (expected)
    got = num2hex (partFunctions{k} (actual(:)));
    want = num2hex (partFunctions{k} (expected(:)));
    bad = find (any (got != want, 2), 1);
    assert (isempty (bad), '%s: %s part of element %d is %.17g (%s), expected %.17g (%s)', ...
            what, partNames{k}, bad, hex2num (got(bad, :)), got(bad, :), ...
            hex2num (want(bad, :)), want(bad, :));
  end
end
