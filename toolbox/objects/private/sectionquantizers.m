## -*- texinfo -*-
## @deftypefn {} {@var{ids} =} sectionquantizers (@var{owner}, @var{q}, @var{before})
## The registry ids of the six quantizers of a section, given as the cell
## @var{q} (@var{before} being how many arguments precede them), each
## checked and named by argument, position and role in an error.
## @end deftypefn

function ids = sectionquantizers (owner, q, before)
  names = {'QCOEF', 'QAUX1', 'QAUX2', 'QMULT', 'QPROD', 'QSUM'};
  roles = {'the coefficient quantizer', 'the first auxiliary quantizer', ...
           'the second auxiliary quantizer', 'the multiplicand quantizer', ...
           'the product quantizer', 'the sum quantizer'};
  ids = zeros (1, 6);
  for k = 1:6
    ids(k) = quantizerid (owner, q{k}, names{k}, before + k, roles{k});
  end
end
