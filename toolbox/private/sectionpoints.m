## [points, gy] = sectionpoints (b, a, unit, q, gx): the quantization points
## of one direct-form II section with the quantized coefficients b and a, in
## the order morvik rounds (unit: a(1) counts as 1), for the noise model.
## q holds the section's quantizers (datapathquantizers), gx is the grid
## of its input (gridof). gy is the grid of its output after q.output.
##
## Each point is where a value on a grid g is rounded onto a coarser grid
## of step q (no point where the value is already on the step's grid, as a
## product by a zero coefficient or a sum of values on the sum's grid),
## with the node where its error enters: 'recursion' (added to the input
## of 1/A, so that it reaches the section's output through B/A) or
## 'output' (added to the section's output), its sign there and its
## weight. The multiplicand copy of the state w(n) is one error e(n), used
## by b(1) now and by a(2), b(2) and a(3), b(3) later: with wq = w + e,
## wq = (x + errors + e)/A, so it enters at the recursion. Where a(1) is
## not 1, the sum is rounded to a multiplicand and divided (a product
## rounding), and a(1)*wq = (sum + e_div_in) + a(1)*(e_quotient + e), so
## those two errors carry the weight a(1).
function [points, gy] = sectionpoints (b, a, unit, q, gx)
  em = quantizerstep (q.multiplicand);
  ep = quantizerstep (q.product);
  es = quantizerstep (q.sum);
  points = struct ('role', {}, 'node', {}, 'sign', {}, 'weight', {}, 'step', {}, ...
                   'grid', {}, 'roundmode', {});
  if (unit)
    lead = 1;
    gw = es;                        # the state w is a rounded sum
  else
    lead = a(1);
    gw = ep;                        # or a rounded quotient
  end
  points = add (points, 'multiplicand', 'recursion', 1, lead, gw, q.multiplicand);
  gm = coarser (em, gw);
  ## w = x - a(3)*wq(n-2) - a(2)*wq(n-1), from the highest order down.
  acc = Inf;                        # the grid of the partial sum, 0 at first
  for i = 3:-1:2
    if (a(i) != 0)
      gp = gridof (a(i)) * gm;
      points = add (points, 'product', 'recursion', -1, 1, gp, q.product);
      [points, acc] = roundsum (points, acc, coarser (ep, gp), 'recursion', q.sum);
    end
  end
  [points, acc] = roundsum (points, acc, gx, 'recursion', q.sum);
  if (! unit)
    points = add (points, 'multiplicand', 'recursion', 1, 1, acc, q.multiplicand);
    quotient = 0;                   # off every grid, unless a(1) is a power of two
    if (abs (a(1)) == 2 ^ round (log2 (abs (a(1)))))
      quotient = coarser (em, acc) / abs (a(1));
    end
    points = add (points, 'product', 'recursion', 1, lead, quotient, q.product);
  end
  ## y = b(3)*wq(n-2) + b(2)*wq(n-1) + b(1)*wq(n).
  acc = Inf;
  for j = 3:-1:1
    if (b(j) != 0)
      gp = gridof (b(j)) * gm;
      points = add (points, 'product', 'output', 1, 1, gp, q.product);
      [points, acc] = roundsum (points, acc, coarser (ep, gp), 'output', q.sum);
    end
  end
  points = add (points, 'output', 'output', 1, 1, acc, q.output);
  gy = coarser (quantizerstep (q.output), acc);
end

function points = add (points, role, node, sign, weight, grid, quantizer)
  ## A point where a value on grid is rounded by quantizer, if it rounds.
  step = quantizerstep (quantizer);
  if (isnan (step) || step > grid)
    points(end+1) = struct ('role', role, 'node', node, 'sign', sign, 'weight', weight, ...
                            'step', step, 'grid', grid, 'roundmode', quantizer.RoundMode);
  end
end

function [points, acc] = roundsum (points, acc, operand, node, qs)
  ## The exact sum of values on the grids acc and operand lies on the finer.
  g = min (acc, operand);
  points = add (points, 'sum', node, 1, 1, g, qs);
  acc = coarser (quantizerstep (qs), g);
end

function g = coarser (step, grid)
  ## The grid of a value on grid after rounding to step (0: no rounding).
  if (step > grid)
    g = step;
  else
    g = grid;
  end
end
