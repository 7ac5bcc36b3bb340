function c = rtlclone (q)
  % c = rtlclone (q): a new quantizer of q's class and settings, with its
  % own counts, so that the model can be run without touching q's.
  c = feval (class (q), q.Mode, q.RoundMode, q.OverflowMode, q.Format);
end
