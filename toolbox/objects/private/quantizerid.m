## -*- texinfo -*-
## @deftypefn {} {@var{id} =} quantizerid (@var{owner}, @var{q}, @var{name}, @var{position}, @var{role})
## The registry id of quantizer @var{q}, an argument of @var{owner}'s
## constructor, or an error that names the argument, its position and role,
## and what was given.
## @end deftypefn

function id = quantizerid (owner, q, name, position, role)
  if (! (isscalar (q) && (isa (q, 'quantum.quantizer') || isa (q, 'quantum.cquantizer') ...
                          || isa (q, 'embedded.quantizer') || isa (q, 'ZoriDarazare.Quantizer'))))
    error ('morvik:badQuantizer', '%s must be a quantizer, got a %s', ...
           where (owner, name, position, role), described (q));
  end
  id = q.id;
  if (! (isa (id, 'double') && isscalar (id)) || ! __quantum_bridge__ ('exists', id))
    error ('morvik:badQuantizer', '%s has been deleted', where (owner, name, position, role));
  end
end

function text = where (owner, name, position, role)
  text = sprintf ('%s: %s (argument %d, %s)', owner, name, position, role);
end

function text = described (value)
  text = sprintf ('%s %s', strjoin (arrayfun (@num2str, size (value), 'UniformOutput', false), '-by-'), ...
                  class (value));
end
