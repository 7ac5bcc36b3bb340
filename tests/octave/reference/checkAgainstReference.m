function overflows = checkAgainstReference (b, a, x, zi, q, label)
  % overflows = checkAgainstReference (b, a, x, zi, q, label): runs morvik
  % and df2Reference on the same data and quantizers q (a struct as made
  % by randomDatapath), in normal mode and in trace mode, and fails unless
  % they agree bit for bit: y, the final states or the state history, the
  % per-sample counts, and the overflow, underflow and operation counts
  % that each run leaves in the multiplicand, product and sum quantizers
  % (so the two make the same number of quantize calls in every role).
  % label is prefixed to every message. Returns the overflows of the
  % normal-mode run, so that callers can see that overflows occurred.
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
end

function restart (q)
  reset (q.m);
  reset (q.p);
  reset (q.s);
end

function c = quantizerCounts (q)
  % Rows: overflows, underflows, operations; columns: m, p, s.
  qs = {q.m, q.p, q.s};
  c = zeros (3, 3);
  for k = 1:3
    c(:, k) = [noverflows(qs{k}); nunderflows(qs{k}); noperations(qs{k})];
  end
end
