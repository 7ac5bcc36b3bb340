function checkquantizer (fn, what, q)
  % checkquantizer (fn, what, q): refuses anything but a quantum.quantizer
  % object (a quantum.unitquantizer is one), naming function fn, argument
  % what and what it got. Whether the quantizer suits its role is checked
  % where the role is known.
  if (! isa (q, 'quantum.quantizer'))
    error ('morvik:badArgument', '%s: %s must be a quantum.quantizer, got %s', fn, what, argdescription (q));
  end
end
