function writehex (file, h)
  % writehex (file, h): writes the rows of the char matrix h, one per line.
  if (isempty (h))
    writetext (file, '');
  else
    writetext (file, [strjoin(cellstr (h), "\n") "\n"]);
  end
end
