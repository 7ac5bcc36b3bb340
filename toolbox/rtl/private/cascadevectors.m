function [y, counts] = cascadevectors (sos, g, x, q)
  % [y, counts] = cascadevectors (sos, g, x, q): what the model gives for
  % the circuit of a cascade, from zero states: the output y and, per
  % sample, the number of overflows of each role over all sections (columns:
  % multiplicand, product, sum, section output, and gain when g is not
  % empty). q holds the quantizers (fields c, aux1, aux2, m, p, s, out,
  % gain).
  %
  % As for one section (sectionvectors), the roles are told apart by
  % filtering one sample per call with fresh quantizers of the same
  % settings; the first three columns must sum to morviksos's trace counts
  % summed over the sections, and the outputs must equal one whole-signal
  % call.
  x = x(:);
  n = numel (x);
  L = rows (sos);
  roles = {'m', 'p', 's', 'out'};
  if (! isempty (g))
    roles{end + 1} = 'gain';
  end
  r = cellfun (@(f) rtlclone (q.(f)), roles, 'UniformOutput', false);
  counts = zeros (n, numel (roles));
  y = zeros (n, 1);
  z = zeros (3, L);
  for k = 1:n
    before = cellfun (@noverflows, r);
    [y(k), z] = call (sos, g, x(k), z, q, r);
    counts(k, :) = cellfun (@noverflows, r) - before;
  end
  t = cellfun (@(f) rtlclone (q.(f)), roles, 'UniformOutput', false);
  [yt, ~, total] = call (sos, g, x, zeros (3, L), q, t);
  if (! isequal (typecast (yt, 'uint64'), typecast (y, 'uint64')) ...
      || ! isequal (sum (total, 2), sum (counts(:, 1:3), 2)))
    error ('morvik:rtl', 'the model disagrees with itself sample by sample');
  end
end

function varargout = call (sos, g, x, z, q, r)
  % morviksos with the role quantizers r (m, p, s, out[, gain]).
  varargout = cell (1, max (1, nargout));
  if (isempty (g))
    [varargout{:}] = morviksos (sos, x, z, q.c, q.aux1, q.aux2, r{:});
  else
    [varargout{:}] = morviksos (sos, g, x, z, q.c, q.aux1, q.aux2, r{:});
  end
end
