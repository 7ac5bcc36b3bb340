function fmt = rtlformat (q, role)
  % fmt = rtlformat (q, role): the fixed-point format of quantizer q as the
  % datapath description uses it: fields w (word length), f (fraction
  % length), uns (true for ufixed), round and overflow (names), and role
  % (the name used in error messages). Only fixed and ufixed formats have a
  % circuit; any other mode is refused, and so is a quantum.unitquantizer in
  % a role that rounds values, since it turns values near 1 into 1 whatever
  % the format's range. The input's format (role 'input') only describes
  % the samples, so there either class will do.
  classes = {'quantum.quantizer', 'quantum.unitquantizer'};
  if (! strcmp (role, 'input'))
    classes = classes(1);
  end
  if (! isobject (q) || ! any (strcmp (class (q), classes)))
    error ('morvik:rtl', 'the %s quantizer must be a %s', role, strjoin (classes, ' or a '));
  end
  if (! any (strcmp (q.Mode, {'fixed', 'ufixed'})))
    error ('morvik:rtl', 'the %s quantizer must be fixed or ufixed (it is %s): only fixed-point formats have a circuit', ...
           role, q.Mode);
  end
  fmt.w = q.Format(1);
  fmt.f = q.Format(2);
  fmt.uns = strcmp (q.Mode, 'ufixed');
  fmt.round = q.RoundMode;
  fmt.overflow = q.OverflowMode;
  fmt.role = role;
end
