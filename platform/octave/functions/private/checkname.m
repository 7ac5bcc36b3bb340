function checkname (name)
  % checkname (name): refuses a module name that is not a plain Verilog
  % identifier (letters, digits, underscores, not starting with a digit).
  if (! ischar (name) || isempty (regexp (name, '^[A-Za-z_][A-Za-z0-9_]*$', 'once')))
    error ('morvik:rtl', 'the module name must be a Verilog identifier: letters, digits and underscores, not starting with a digit');
  end
end
