## -*- texinfo -*-
## @deftypefn  {} {@var{n} =} morvikthreads ()
## @deftypefnx {} {@var{previous} =} morvikthreads (@var{n})
## @deftypefnx {} {@var{previous} =} morvikthreads ([])
## How many threads a @code{morvik} call spreads its columns over.
##
## A normal-mode call (up to two outputs) with several columns and enough
## samples filters its columns on several threads at once, on every path
## of the filter; the results, the final states and every quantizer's
## counts and range log are bit for bit those of one thread.  Trace mode,
## single-column calls and calls of a few thousand samples in all stay on
## one thread.
##
## @code{morvikthreads ()} returns the number of threads calls use now:
## the value of the environment variable @env{MORVIK_THREADS} when it is a
## whole number from 1 to 1024, otherwise the number of cores the process
## may run on (@code{nproc}).  @code{morvikthreads (@var{n})} sets it to
## @var{n} for the rest of the session (and for processes started from it)
## by setting @env{MORVIK_THREADS}, and returns the previous number;
## @code{morvikthreads ([])} unsets @env{MORVIK_THREADS}, so that calls use
## every core again.  @code{morvikthreads (1)} keeps every call on one
## thread.
##
## @seealso{morvik, nproc}
## @end deftypefn

function previous = morvikthreads (n)
  previous = threadsInUse ();
  if (nargin == 0)
    return;
  end
  if (isempty (n))
    unsetenv ('MORVIK_THREADS');
    return;
  end
  if (! (isnumeric (n) && isreal (n) && isscalar (n) && n == fix (n) && n >= 1 && n <= 1024))
    error ('morvikthreads: N must be a whole number from 1 to 1024, or [].');
  end
  setenv ('MORVIK_THREADS', sprintf ('%d', n));
end

## As the module reads it: digits only, from 1 to 1024; the cores otherwise.
function n = threadsInUse ()
  value = getenv ('MORVIK_THREADS');
  n = str2double (value);
  if (isempty (regexp (value, '^\d+$', 'once')) || n < 1 || n > 1024)
    n = min (nproc (), 1024);
  end
end

%!test
%! previous = morvikthreads ();
%! unwind_protect
%!   assert (morvikthreads (3), previous);
%!   assert (morvikthreads (), 3);
%!   assert (getenv ('MORVIK_THREADS'), '3');
%!   morvikthreads ([]);
%!   assert (morvikthreads (), nproc ());
%! unwind_protect_cleanup
%!   morvikthreads (previous);
%! end_unwind_protect

%!error <whole number from 1 to 1024> morvikthreads (0)
%!error <whole number from 1 to 1024> morvikthreads (2.5)
%!error <whole number from 1 to 1024> morvikthreads ('4')
