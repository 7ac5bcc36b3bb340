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

## checkinputsamples (fn, x): refuses input samples that the circuit cannot
## take: anything but a full real double array of finite values, and more
## than one channel. x is shaped as morvik takes it: each column a channel
## (every dimension after the first counts as columns), each row a sample,
## so a row vector is that many channels of one sample each.
function checkinputsamples (fn, x)
  if (! (isa (x, 'double') && isreal (x) && ! issparse (x) && all (isfinite (x(:)))))
    error ('%s: X must be a real double vector of finite values (real data only)', fn);
  endif
  channels = prod (size (x)(2:end));
  if (channels > 1 && rows (x) == 1)
    error ('morvik:rtl', ['%s: X is a row vector, which morvik takes as %d channels of one sample each; ' ...
                          'the circuit filters one channel: pass the samples as a column vector'], fn, channels);
  elseif (channels > 1)
    error ('morvik:rtl', '%s: X has %d channels (columns); the circuit filters one: pass one column', ...
           fn, channels);
  endif
endfunction
