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
## @deftypefn {} {@var{overflows} =} checkAgainstReference (@var{b}, @var{a}, @var{x}, @var{zi}, @var{q}, @var{label})
## Run @code{morvik} and @code{df2Reference} on the same data and
## quantizers @var{q} (a struct as made by @code{randomDatapath}), in normal
## mode and in trace mode, and fail unless they agree bit for bit: @var{y},
## the final states or the state history, the per-sample counts, and the
## overflow, underflow and operation counts that each run leaves in the
## multiplicand, product and sum quantizers (so the two make the same
## number of quantize calls in every role).
##
## @var{label} is prefixed to every message.  Returns the overflows of the
## normal-mode run, so that callers can see that overflows occurred.
## @end deftypefn

function overflows = checkAgainstReference (b, a, x, zi, q, label)
  args = {q.c, q.aux1, q.aux2, q.m, q.p, q.s};

  restart (q);
  [y, zf] = morvik (b, a, x, zi, args{:});
  got = quantizerCounts (q);
  restart (q);
  [yRef, zfRef] = df2Reference (b, a, x, zi, q.c, q.m, q.p, q.s, false);
  want = quantizerCounts (q);
  assertSameBits (y, yRef, [label ' y']);
  assertSameBits (zf, zfRef, [label ' final states']);
  assert (isequal (got, want), '%s counts [%s], expected [%s]', label, ...
          num2str (got(:)'), num2str (want(:)'));
  overflows = sum (want(1, :));

  restart (q);
  [y, history, counts] = morvik (b, a, x, zi, args{:});
  got = quantizerCounts (q);
  restart (q);
  [yRef, historyRef, countsRef] = df2Reference (b, a, x, zi, q.c, q.m, q.p, q.s, true);
  want = quantizerCounts (q);
  assertSameBits (y, yRef, [label ' trace y']);
  assertSameBits (history, historyRef, [label ' history']);
  assertSameBits (counts, countsRef, [label ' per-sample counts']);
  assert (isequal (got, want), '%s trace counts [%s], expected [%s]', label, ...
          num2str (got(:)'), num2str (want(:)'));
endfunction

function restart (q)
  reset (q.m);
  reset (q.p);
  reset (q.s);
endfunction

function c = quantizerCounts (q)
  ## Rows: overflows, underflows, operations; columns: m, p, s.
  qs = {q.m, q.p, q.s};
  c = zeros (3, 3);
  for k = 1:3
    c(:, k) = [noverflows(qs{k}); nunderflows(qs{k}); noperations(qs{k})];
  endfor
endfunction
