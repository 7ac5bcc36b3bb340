## v = roleoption (option, role, fn, name, default): the value of an option
## for one role: the option itself when it is one value for every role, its
## field role when it is a struct with a field per role, default (or [])
## when that struct has no such field.
function v = roleoption (option, role, fn, name, default)
  if (isstruct (option))
    if (! isscalar (option))
      error ('%s: %s must be one value or a struct with one field per role.', fn, name);
    end
    if (isfield (option, role))
      v = option.(role);
    elseif (nargin > 4)
      v = default;
    else
      v = [];
    end
  else
    v = option;
  end
end
