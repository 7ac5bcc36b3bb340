## -*- texinfo -*-
## @deftypefn {} {@var{id} =} quantizerid (@var{owner}, @var{q}, @var{name}, @var{position}, @var{role})
## The registry id of quantizer @var{q}, an argument of @var{owner}'s
## constructor, or an error that names the argument, its position and role,
## and what was given.
## @end deftypefn

function id = quantizerid (owner, q, name, position, role)
  classes = {'quantum.quantizer', 'quantum.unitquantizer', 'quantum.cquantizer', ...
             'embedded.quantizer', 'ZoriDarazare.Quantizer'};
  where = sprintf ('%s: %s (argument %d, %s)', owner, name, position, role);
  if (! (isscalar (q) && any (cellfun (@(c) isa (q, c), classes))))
    error ('morvik:badQuantizer', '%s must be a quantizer, got a %s', where, described (q));
  end
  id = q.id;
  if (! (isa (id, 'double') && isscalar (id)) || ! __quantum_bridge__ ('exists', id))
    error ('morvik:badQuantizer', '%s has been deleted', where);
  end
end

function text = described (value)
  text = sprintf ('%s %s', strjoin (arrayfun (@num2str, size (value), 'UniformOutput', false), '-by-'), ...
                  class (value));
end
