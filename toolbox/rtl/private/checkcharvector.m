function checkcharvector (fn, what, v)
  % checkcharvector (fn, what, v): refuses anything but a character row
  % vector of at least one character (a file or folder name, say), naming
  % function fn, argument what and what it got.
  if (! (ischar (v) && isrow (v) && ! isempty (v)))
    error ('morvik:badArgument', '%s: %s must be a character vector, got %s', fn, what, argdescription (v));
  end
end
