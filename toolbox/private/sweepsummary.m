## s = sweepsummary (candidates, results, costname): the sweep's result
## from the figures of every candidate (sweepchunk's, in any order): the
## figures as columns in candidate order and the Pareto front, the
## candidates that no other beats on both cost and SQNR, by rising cost.
function s = sweepsummary (candidates, results, costname)
  [~, order] = sort ([results.index]);
  results = results(order);
  if (! isequal ([results.index], 1:numel (candidates)))
    error ('morviksweep: the results do not cover the candidates 1 to %d once each.', numel (candidates));
  end
  s.candidates = candidates;
  s.costname = costname;
  column = @(name) vertcat (results.(name));
  s.sqnr = column ('sqnr');
  s.overflows = column ('overflows');
  s.roleoverflows = column ('roleoverflows');
  s.overflowroles = {'gain', 'multiplicand', 'product', 'sum', 'output'};
  s.multipliers = column ('multipliers');
  s.statebits = column ('statebits');
  s.productbits = column ('productbits');
  s.multiplierbits = column ('multiplierbits');
  s.cost = column ('cost');
  ## Lowest cost first, the higher SQNR first among equal costs: a candidate
  ## is on the front when it beats every SQNR before it.
  [~, order] = sortrows ([s.cost, -s.sqnr, (1:numel (s.cost))']);
  front = [];
  best = -Inf;
  for i = order'
    if (s.sqnr(i) > best)
      front(end+1) = i;
      best = s.sqnr(i);
    end
  end
  s.front = front(:);
end
