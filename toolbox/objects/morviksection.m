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

classdef morviksection < morvikfilter
  ## -*- texinfo -*-
  ## @deftypefn {} {@var{s} =} morviksection (@var{b}, @var{a}, @var{qcoef}, @var{qaux1}, @var{qaux2}, @var{qmult}, @var{qprod}, @var{qsum})
  ## A direct-form II filter section that keeps its states exactly between
  ## calls: the arithmetic of @code{morvik} with coefficients @var{b} and
  ## @var{a} and the six quantizers of its roles, bound once here.
  ##
  ## @code{y = filter (s, x)} filters the columns of @var{x} from the
  ## states @var{s} holds and keeps the new ones for the next call, so a
  ## signal filtered frame by frame gives bit for bit what one long call
  ## gives, at every word length (morvik's @var{zf}, being doubles, cannot
  ## carry a state of more than 53 bits).  The result, the quantizers'
  ## counts and their range logs are those of @code{morvik} on the same
  ## values.  See @code{help morvikfilter.filter} for the options (codes in
  ## and out) and trace mode, @code{stepper} for the fastest call on short
  ## frames, and @code{reset}, @code{states}, @code{setstates},
  ## @code{records} and @code{summary}.
  ##
  ## The arguments are checked here, once; a quantizer deleted later is
  ## reported by the call that needs it.  @var{b} and @var{a} are nonempty
  ## full double vectors, real or complex, @code{a(1)} not zero; the
  ## quantizers are @code{quantum.quantizer} objects (or
  ## @code{quantum.unitquantizer}), as for @code{morvik}.  The object holds
  ## them, so they live as long as it does.
  ##
  ## Example: a 64-bit accumulator, filtered in frames.
  ## @example
  ## @group
  ## qc = quantum.quantizer ("fixed", "round", "saturate", [16 14]);
  ## qp = quantum.quantizer ("fixed", "floor", "saturate", [64 60]);
  ## s = morviksection ([0.25 0.5 0.25], [1 -0.5 0.25], qc, qc, qc, qp, qp, qp);
  ## x = rand (200, 1) - 0.5;
  ## y = [filter(s, x(1:100)); filter(s, x(101:200))];
  ## @end group
  ## @end example
  ## @seealso{morvikcascade, morvik, quantum.quantizer}
  ## @end deftypefn

  properties (SetAccess = private)
    ## The coefficients, as given.
    B = [];
    A = [];
  endproperties

  methods
    function obj = morviksection (b, a, qcoef, qaux1, qaux2, qmult, qprod, qsum)
      if (nargin != 8)
        error ('morvik:badArgument', ...
               'morviksection: Incorrect number of inputs: 8 expected (b, a and six quantizers), got %d.', nargin);
      endif
      checkcoefficients ('morviksection', b, 'B', 1);
      checkcoefficients ('morviksection', a, 'A', 2);
      if (a(1) == 0)
        error ('morvik:badArgument', ...
               'morviksection: A (argument 2) must not lead with zero: the leading denominator coefficient is divided by.');
      endif
      q = {qcoef, qaux1, qaux2, qmult, qprod, qsum};
      ids = sectionquantizers ('morviksection', q, 2);
      obj.id = filtercall (obj, 'create');
      filtercall (obj, 'addsection', obj.id, b, a, ids);
      obj.B = b;
      obj.A = a;
      obj.Quantizers = q;
    endfunction

    function disp (obj)
      ## -*- texinfo -*-
      ## @deftypefn {} {} disp (@var{s})
      ## Show the section's coefficients and the shape of its states.
      ## @end deftypefn
      if (! __morvik_filter__ ('exists', obj.id))
        printf ('  morviksection (deleted)\n');
        return;
      endif
      info = __morvik_filter__ ('info', obj.id);
      printf ('  morviksection: b = %s, a = %s\n', mat2str (obj.B), mat2str (obj.A));
      printf ('    %d states per column, %d column(s)\n', info.nstates, info.ncolumns);
    endfunction
  endmethods
endclassdef

%!shared b, a, qc, qs
%! b = [0.25 0.5 0.25];
%! a = [1 -0.5 0.25];
%! qc = quantum.quantizer ('fixed', 'round', 'saturate', [16 14]);
%! qs = quantum.quantizer ('fixed', 'floor', 'saturate', [64 60]);

## Two frames continue exactly where one long call goes.
%!test
%! s = morviksection (b, a, qc, qc, qc, qs, qs, qs);
%! x = (-1) .^ (1:40)' / 3;
%! y1 = [filter(s, x(1:17)); filter(s, x(18:40))];
%! reset (s);
%! assert (filter (s, x), y1);

## One call equals morvik's.
%!test
%! s = morviksection (b, a, qc, qc, qc, qs, qs, qs);
%! x = sin (1:20)';
%! assert (filter (s, x), morvik (b, a, x, zeros (3, 1), qc, qc, qc, qs, qs, qs));

## The stepper's handle continues the states as filter does.
%!test
%! s = morviksection (b, a, qc, qc, qc, qs, qs, qs);
%! x = cos (1:30)';
%! f = stepper (s);
%! y = [f(x(1:7)); filter(s, x(8:20)); f(x(21:30))];
%! reset (s);
%! assert (f (x), y);

%!error <QPROD \(argument 7, the product quantizer\) must be a quantizer, got a 1-by-1 double>
%! morviksection (b, a, qc, qc, qc, qs, 3, qs)

%!demo
%! ## Frames of 50 samples through a biquad with 64-bit sums: the states
%! ## carry every bit from frame to frame, unlike zf fed back as zi.
%! qc = quantum.quantizer ('fixed', 'round', 'saturate', [16 14]);
%! qs = quantum.quantizer ('fixed', 'floor', 'saturate', [64 60]);
%! s = morviksection ([0.25 0.5 0.25], [1 -0.5 0.25], qc, qc, qc, qs, qs, qs);
%! x = rand (200, 1) - 0.5;
%! y = zeros (200, 1);
%! for k = 0:3
%!   y(50*k + (1:50)) = filter (s, x(50*k + (1:50)));
%! endfor
%! reset (s);
%! framesEqualOneCall = isequal (y, filter (s, x))
%! states (s, 'hex')
