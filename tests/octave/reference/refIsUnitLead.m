function unit = refIsUnitLead (a0, qc)
  % unit = refIsUnitLead (a0, qc): true when the real leading coefficient a0
  % lies strictly within twice eps (qc) of one, so that the filter treats
  % it as exactly one and divides by nothing. Both bounds are strict.
  tol = 2 * eps (qc);
  unit = (1 - tol) < a0 && a0 < (1 + tol);
end
