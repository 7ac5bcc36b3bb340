function [y, counts] = sectionvectors (b, a, x, q)
  % [y, counts] = sectionvectors (b, a, x, q): what the model gives for the
  % circuit of one section, from zero states: the output y and, per sample
  % and per role (columns: multiplicand, product, sum), the number of
  % overflows. q holds the quantizers (fields c, aux1, aux2, m, p, s).
  %
  % morvik's trace mode gives, per sample, the overflows of the three roles
  % together. The roles are told apart by filtering one sample per call
  % with fresh quantizers of the same settings, one per role, and reading
  % each one's count around each sample; their sum must equal the trace
  % counts, and the outputs must equal one whole-signal call.
  x = x(:);
  n = numel (x);
  nz = max (numel (b), numel (a));
  r = {rtlclone(q.m), rtlclone(q.p), rtlclone(q.s)};
  counts = zeros (n, 3);
  y = zeros (n, 1);
  z = zeros (nz, 1);
  for k = 1:n
    before = cellfun (@noverflows, r);
    [y(k), z] = morvik (b, a, x(k), z, q.c, q.aux1, q.aux2, r{:});
    counts(k, :) = cellfun (@noverflows, r) - before;
  end
  t = {rtlclone(q.m), rtlclone(q.p), rtlclone(q.s)};
  [yt, ~, total] = morvik (b, a, x, zeros (nz, 1), q.c, q.aux1, q.aux2, t{:});
  if (! isequal (typecast (yt, 'uint64'), typecast (y, 'uint64')) || ! isequal (total, sum (counts, 2)))
    error ('morvik:rtl', 'the model disagrees with itself sample by sample');
  end
end
