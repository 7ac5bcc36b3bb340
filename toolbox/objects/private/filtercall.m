## Copyright (C) 2026 The morvik developers
##
## This program is free software: you can redistribute it and/or modify
## it under the terms of the GNU General Public License as published by
## the Free Software Foundation, either version 3 of the License, or
## (at your option) any later version.
##
## This program is distributed in the hope that it will be useful,
## but WITHOUT ANY WARRANTY; without even the implied warranty of
## MERCHANTABILITY or FITNESS FOR A PARTICULAR PURPOSE.  See the
## GNU General Public License for more details.
##
## You should have received a copy of the GNU General Public License
## along with this program; see the file COPYING.  If not, see
## <https://www.gnu.org/licenses/>.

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
  end_try_catch
endfunction
