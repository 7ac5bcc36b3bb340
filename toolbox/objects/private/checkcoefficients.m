## -*- texinfo -*-
## @deftypefn {} {} checkcoefficients (@var{owner}, @var{c}, @var{name}, @var{position})
## Error unless @var{c} is a nonempty full double vector.
## @end deftypefn

function checkcoefficients (owner, c, name, position)
  if (! (isa (c, 'double') && ! issparse (c) && isvector (c) && ! isempty (c)))
    error ('morvik:badArgument', '%s: %s (argument %d) must be a nonempty full double vector, got a %s', ...
           owner, name, position, ...
           sprintf ('%s %s', strjoin (arrayfun (@num2str, size (c), 'UniformOutput', false), '-by-'), class (c)));
  end
end
