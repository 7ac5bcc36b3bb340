## step = quantizerstep (q): the step of the grid that q rounds onto: eps (q)
## for fixed and ufixed, 0 for the modes that leave the datapath's values as
## they are (none, and double, whose relative 2^-53 the noise model
## neglects), NaN for the float modes, whose step follows the value.
function step = quantizerstep (q)
  switch (q.Mode)
    case {'fixed', 'ufixed'}
      step = eps (q);
    case {'none', 'double'}
      step = 0;
    otherwise
      step = NaN;
  end
end
