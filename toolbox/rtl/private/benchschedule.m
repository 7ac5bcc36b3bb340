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

## [idle, resetAt] = benchschedule (n): the stimulus schedule of a bench of
## n samples: idle(k) idle cycles (0 to 3) before sample k, and the sample
## count resetAt after which the bench resets the design in mid-stream
## (within the middle third of the samples; -1, no reset, for fewer than 4
## samples). The values come from a fixed pseudo-random sequence (the
## multiplicative generator of modulus 2^31 - 1 and multiplier 16807, exact
## in doubles), so a design's bench is the same at every run and the
## caller's random state is left alone.
function [idle, resetAt] = benchschedule (n)
  s = 20261219;
  idle = zeros (n, 1);
  for k = 1:n
    s = mod (s * 16807, 2147483647);
    r = s / 2147483647;
    ## Mostly none, sometimes one, now and then two or three.
    idle(k) = (r > 0.6) + (r > 0.8) + (r > 0.9);
  endfor
  if (n < 4)
    resetAt = -1;
  else
    s = mod (s * 16807, 2147483647);
    third = floor (n / 3);
    resetAt = third + mod (s, max (n - 2 * third, 1));
  endif
endfunction
