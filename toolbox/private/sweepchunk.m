## results = sweepchunk (problem, candidates, indices): the figures of the
## format sets candidates of a sweep, candidate k being the sweep's number
## indices(k): one struct per candidate. Every engine of morviksweep
## evaluates through here, on the same data, so their figures agree bit for
## bit.
##
## problem holds sos, g (the design), x, ideal (the ideal filter's output
## on x), roundmode, overflowmode and cost (see morviksweep).
## A candidate runs as one morviksos call on fresh quantizers; its SQNR is
## against ideal, its overflows those of the gain, multiplicand, product,
## sum and output quantizers.
function results = sweepchunk (problem, candidates, indices)
  results = struct ('index', {}, 'sqnr', {}, 'overflows', {}, 'roleoverflows', {}, ...
                    'multipliers', {}, 'statebits', {}, 'productbits', {}, ...
                    'multiplierbits', {}, 'cost', {});
  fn = 'morviksweep';
  hasGain = ! isempty (problem.g);
  nSections = rows (problem.sos);
  for k = 1:numel (indices)
    c = candidates(k);
    q = datapathquantizers (c, problem.roundmode, problem.overflowmode, fn, hasGain);
    sosq = quantize (q.coefficient, problem.sos);
    gq = problem.g;
    if (hasGain && ! isempty (q.gaincoefficient))
      gq = quantize (q.gaincoefficient, problem.g);
    end
    roles = {q.coefficient, q.aux1, q.aux2, q.multiplicand, q.product, q.sum, q.output};
    if (hasGain)
      y = morviksos (sosq, gq, problem.x, zeros (3, nSections), roles{:}, q.gain);
    else
      y = morviksos (sosq, problem.x, zeros (3, nSections), roles{:});
    end
    r.index = indices(k);
    r.sqnr = 10 * log10 (sum (problem.ideal .^ 2) / sum ((y - problem.ideal) .^ 2));
    r.roleoverflows = zeros (1, 5);
    names = {'gain', 'multiplicand', 'product', 'sum', 'output'};
    for k = 1:numel (names)
      if (! isempty (q.(names{k})))
        r.roleoverflows(k) = noverflows (q.(names{k}));
      end
    end
    r.overflows = sum (r.roleoverflows);
    r = costfigures (r, sosq, gq, q, problem.cost, c);
    results(end+1) = r;
  end
end

function r = costfigures (r, sosq, gq, q, cost, candidate)
  ## Per section: two states read (a sum word each), and a multiplier for
  ## every coefficient that is neither zero nor a power of two (those are
  ## wires and shifts), a(1) left out where it counts as 1; each
  ## multiplier's product word, and its size as coefficient bits times
  ## multiplicand bits. A gain adds its product word.
  plain = sosq != 0 & abs (sosq) != 2 .^ round (log2 (abs (sosq)));
  plain(abs (sosq(:,4) - 1) < 2 * eps (q.coefficient), 4) = false;
  r.multipliers = sum (plain(:));
  r.statebits = 2 * rows (sosq) * wordlength (q.sum);
  r.productbits = r.multipliers * wordlength (q.product);
  if (! isempty (gq))
    r.productbits += wordlength (q.gain);
  end
  r.multiplierbits = r.multipliers * wordlength (q.coefficient) * wordlength (q.multiplicand);
  if (is_function_handle (cost))
    figures = struct ('multipliers', r.multipliers, 'statebits', r.statebits, ...
                      'productbits', r.productbits, 'multiplierbits', r.multiplierbits, ...
                      'candidate', candidate);
    r.cost = double (cost (figures));
  elseif (strcmp (cost, 'multiplier'))
    r.cost = r.multiplierbits;
  else
    r.cost = r.statebits + r.productbits;
  end
end
