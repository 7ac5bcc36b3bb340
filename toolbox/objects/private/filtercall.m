## -*- texinfo -*-
## @deftypefn {} {[@dots{}] =} filtercall (@var{owner}, @var{command}, @dots{})
## Calls the filter objects' module; its errors are reported as
## @var{owner}'s class's.
## @end deftypefn

function varargout = filtercall (owner, varargin)
  try
    [varargout{1:nargout}] = __morvik_filter__ (varargin{:});
  catch err
    msg = regexprep (err.message, '^__morvik_filter__: ', '');
    error ('morvik:filterObject', '%s: %s', class (owner), msg);
  end
end
