## Y = cascaderun (sosq, gq, x, q): the column x through the cascade of the
## quantized sections sosq (with the gain gq first unless it is []), one
## section at a time: Y(:,k) is what leaves section k, after its output
## quantizer. q holds the quantizers of datapathquantizers, one struct for
## every section or one per section. Each section is one morviksos call,
## so the chain is bit for bit morviksos's over the whole cascade (which
## passes its interstage values as doubles too: exact while the output
## format has at most 53 bits).
function Y = cascaderun (sosq, gq, x, q)
  nSections = rows (sosq);
  Y = zeros (numel (x), nSections);
  u = x;
  for k = 1:nSections
    qk = q(min (k, numel (q)));
    roles = {qk.coefficient, qk.aux1, qk.aux2, qk.multiplicand, qk.product, qk.sum, qk.output};
    if (k == 1 && ! isempty (gq))
      u = morviksos (sosq(1,:), gq, u, zeros (3, 1), roles{:}, qk.gain);
    else
      u = morviksos (sosq(k,:), u, zeros (3, 1), roles{:});
    end
    Y(:,k) = u;
  end
end
