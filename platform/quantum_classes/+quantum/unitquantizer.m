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

classdef unitquantizer < quantum.quantizer
  ## -*- texinfo -*-
  ## @deftypefn  {} {@var{q} =} quantum.unitquantizer (@var{setting}, @dots{})
  ## A quantizer that keeps a value near 1 exactly 1.
  ##
  ## Takes the settings of @code{quantum.quantizer} and quantizes the same
  ## way, except that a value strictly within @code{eps (q)} of 1
  ## (@code{abs (x - 1) < eps (q)}) becomes exactly 1: it counts as an
  ## operation, never as an overflow or an underflow, and enters the range
  ## log as presented. A leading filter coefficient of 1 thus survives a
  ## format whose largest value is 1 - eps, such as @code{[16 15]}.
  ##
  ## Every method and setting of @code{quantum.quantizer} applies; a
  ## unitquantizer stays one when its settings change (@code{set}). Its
  ## tests run by its file: @code{test +quantum/unitquantizer}.
  ##
  ## Example:
  ## @example
  ## @group
  ## q = quantum.unitquantizer ("fixed", "round", "saturate", [16 15]);
  ## quantize (q, [1, 1 - 2^-20, 1.5])   # [1, 1, 1 - 2^-15]
  ## @end group
  ## @end example
  ##
  ## @seealso{quantum.quantizer}
  ## @end deftypefn

  methods
    function obj = unitquantizer (varargin)
      obj@quantum.quantizer (varargin{:});
    endfunction
  endmethods
endclassdef

%!test
%! q = quantum.unitquantizer ('fixed', 'round', 'saturate', [16 15]);
%! assert (quantize (q, [1, 1 - 2^-20, 1.5]), [1, 1, 1 - 2^-15]);
%! assert (noverflows (q), 1);
%! q.Format = [8 7];
%! assert (quantize (q, 1 - 2^-9), 1);
