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
## @deftypefn {} {} quantizer_demo
## The quantizers at work.  One value rounded into several formats and
## round modes, the overflow and underflow counts a quantizer keeps, and
## the unit variant that keeps a leading coefficient of 1.
##
## Run in Octave after @code{addpath ("build/octave")}:
##
## @example
## run ("examples/quantizer_demo.m")
## @end example
##
## @noindent
## or, from the installed package, after @code{pkg load morvik}:
##
## @example
## run (fullfile (pkg ("list", "morvik")@{1@}.dir, "examples", "quantizer_demo.m"))
## @end example
##
## @noindent
## It prints, writes nothing and leaves no variable of its own behind.
## @end deftypefn

x = 0.7;
printf('x = %.17g quantized in several formats:\n', x);
settings = {
  {'fixed', 'floor', [8 6]}
  {'fixed', 'round', [8 6]}
  {'fixed', 'ceil', [16 15]}
  {'ufixed', 'convergent', [4 4]}
  {'float', 'convergent', [16 5]}
  {'single', 'convergent'}
  {'none'}
};
for k = 1:numel(settings)
  q = quantum.quantizer(settings{k}{:});
  y = quantize(q, x);
  if isempty(q.Format)
    name = q.Mode;
  else
    name = sprintf('%s %s %s', q.Mode, q.RoundMode, mat2str(q.Format));
  endif
  printf('  %-26s %-20.17g (error %+.3g)\n', name, y, y - x);
endfor

## A saturating and a wrapping 8-bit quantizer meet a ramp that leaves their
## range [-2, 2 - 2^-6].
ramp = linspace(-3, 3, 13);
qs = quantum.quantizer('fixed', 'round', 'saturate', [8 6]);
qw = quantum.quantizer('fixed', 'round', 'wrap', [8 6]);
printf('\nramp:     %s\n', sprintf(' %7.3f', ramp));
printf('saturate: %s\n', sprintf(' %7.3f', quantize(qs, ramp)));
printf('wrap:     %s\n', sprintf(' %7.3f', quantize(qw, ramp)));
printf('saturate counted %d overflows in %d operations\n', noverflows(qs), noperations(qs));

## Tiny values underflow to zero.
quantize(qs, [1e-3 -1e-3 0.5 1e-2]);
printf('after four more values: %d overflows, %d underflows, %d operations\n', ...
       noverflows(qs), nunderflows(qs), noperations(qs));
reset(qs);
printf('after reset: %d overflows, %d underflows, %d operations\n', ...
       noverflows(qs), nunderflows(qs), noperations(qs));

## The largest value of [16 15] is 1 - 2^-15, so a plain quantizer cannot
## hold a leading coefficient of 1; the unit variant can.
a = [1 -0.5];
printf('\na = %s: quantum.quantizer gives %s, quantum.unitquantizer gives %s\n', ...
       mat2str(a), mat2str(quantize(quantum.quantizer('round', [16 15]), a), 17), ...
       mat2str(quantize(quantum.unitquantizer('round', [16 15]), a), 17));

clear x settings k q y name ramp qs qw a ans
