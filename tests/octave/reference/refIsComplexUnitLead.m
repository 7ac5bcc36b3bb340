function unit = refIsComplexUnitLead (d, qc)
  % unit = refIsComplexUnitLead (d, qc): the unit-lead test for a complex
  % leading coefficient d = [re im]: the imaginary part must be exactly
  % zero (no tolerance), then the real part is tested like refIsUnitLead.
  unit = d(2) == 0 && refIsUnitLead (d(1), qc);
end
