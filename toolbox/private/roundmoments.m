## [mu, sigma2] = roundmoments (roundmode, q, g): the mean and the variance
## of the error Q(v) - v of rounding onto the grid of step q a value v that
## lies on the finer grid g (g = 0: anywhere), taking v uniformly among
## the q/g values of a step. The modes whose error follows the sign of v
## (round and convergent at ties, fix throughout) are taken with mean 0, as
## for a signal symmetric about zero, and their mean square as variance.
## No error (mu = sigma2 = 0) when the grid g is no finer than q.
function [mu, sigma2] = roundmoments (roundmode, q, g)
  if (! (q > g))
    mu = 0;
    sigma2 = 0;
    return;
  end
  uniform = (q ^ 2 - g ^ 2) / 12;   # the variance of q/g equally spaced errors
  switch (roundmode)
    case 'floor'
      mu = -(q - g) / 2;
      sigma2 = uniform;
    case 'ceil'
      mu = (q - g) / 2;
      sigma2 = uniform;
    case 'nearest'                  # ties toward +Inf: error in (-q/2, q/2]
      mu = g / 2;
      sigma2 = uniform;
    case {'round', 'convergent'}
      mu = 0;
      sigma2 = uniform + g ^ 2 / 4;
    case 'fix'
      mu = 0;
      sigma2 = uniform + ((q - g) / 2) ^ 2;
  end
end
