function ok = outputMatches (printed, expected)
  % ok = outputMatches (printed, expected): whether the lines that a block
  % printed (a cellstr) are the lines its README states (a cellstr). Both
  % are compared without their trailing spaces and without blank lines;
  % every other line must be equal, character for character, except that a
  % stated line '...' stands for any number of printed lines (none too).
  clean = @(lines) regexprep (lines(! cellfun ('isempty', strtrim (lines))), '\s+$', '');
  printed = clean (printed);
  expected = clean (expected);
  ## matched(i, j): the first i - 1 stated lines match the first j - 1
  ## printed ones.
  matched = false (numel (expected) + 1, numel (printed) + 1);
  matched(1, 1) = true;
  for i = 1:numel (expected)
    any_lines = strcmp (expected{i}, '...');
    for j = 1:numel (printed) + 1
      if (any_lines)
        matched(i + 1, j) = matched(i, j) || (j > 1 && matched(i + 1, j - 1));
      elseif (j > 1)
        matched(i + 1, j) = matched(i, j - 1) && strcmp (expected{i}, printed{j - 1});
      end
    end
  end
  ok = matched(end, end);
end
