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
## @deftypefn {} {@var{q} =} randomDatapath (@var{roundMode}, @var{overflowMode})
## Quantizers for one random filter, as fields @code{c} (coefficient),
## @code{aux1}, @code{aux2}, @code{m} (multiplicand), @code{p} (product)
## and @code{s} (sum).
##
## @code{m}, @code{p} and @code{s} share the given round and overflow
## modes; their formats are drawn at random (mostly fixed, sometimes
## ufixed), small enough that the reference model's double arithmetic is
## exact: multiplicands of 8 to 12 bits, products and sums of at most 24
## bits with a few integer bits so that overflows occur.  @code{c} is fixed
## with 6 to 12 fraction bits (its @code{eps} sets the unit band).
## @code{aux1} and @code{aux2} only widen the working precision, up to 100
## bits, which must change nothing.
## @end deftypefn

function q = randomDatapath (roundMode, overflowMode)
  q.c = quantum.quantizer ('fixed', 'round', 'saturate', [16 2 * randi([3 6])]);
  auxLengths = [8 32 64 100];
  q.aux1 = quantum.quantizer ('fixed', 'floor', 'saturate', [auxLengths(randi (4)) 4]);
  q.aux2 = quantum.quantizer ('fixed', 'floor', 'saturate', [auxLengths(randi (4)) 4]);
  q.m = pick (roundMode, overflowMode, randi ([8 12]), randi ([1 4]));
  q.p = pick (roundMode, overflowMode, randi ([16 24]), randi ([2 6]));
  q.s = pick (roundMode, overflowMode, randi ([12 24]), randi ([2 6]));
endfunction

function q = pick (roundMode, overflowMode, wordLength, integerBits)
  modes = {'fixed', 'fixed', 'fixed', 'fixed', 'fixed', 'ufixed'};
  q = quantum.quantizer (modes{randi(6)}, roundMode, overflowMode, ...
                         [wordLength, wordLength - integerBits]);
endfunction
