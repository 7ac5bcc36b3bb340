## [energy, dcgain, h] = chainenergy (sections): the energy sum (h.^2) of
## the impulse response h of the sections (rows [b0 b1 b2 a0 a1 a2]) one
## after the other, and the gain at zero frequency, sum (h). No section: the
## identity (1 and 1). h runs until its tail can hold no more than 1e-18 of
## the energy: the length follows from the largest pole radius r, as the
## tail of a pole of multiplicity m decays as n^m r^n. A pole on or
## outside the unit circle gives Inf.
function [energy, dcgain, h] = chainenergy (sections)
  nSections = rows (sections);
  dcgain = 1;
  radius = 0;
  for k = 1:nSections
    dcgain *= sum (sections(k,1:3)) / sum (sections(k,4:6));
    radius = max ([radius; abs(roots (sections(k,4:6)))]);
  end
  if (radius >= 1)
    energy = Inf;
    h = [];
    return;
  end
  n = 1 + 2 * nSections;
  if (radius > 0)
    ## r^(2n) < 1e-18, and as much again for the polynomial factor.
    n += 2 * ceil (log (1e-18) / (2 * log (radius)));
  end
  h = [1; zeros(n - 1, 1)];
  for k = 1:nSections
    h = filter (sections(k,1:3), sections(k,4:6), h);
  end
  energy = sum (h .^ 2);
end
