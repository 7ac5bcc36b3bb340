function blocks = readmeBlocks (file)
  % blocks = readmeBlocks (file): the ```octave blocks of the Markdown file
  % file, in order, as a struct array with the fields
  %   line      the line number of the opening fence;
  %   code      the block's lines, joined by newlines;
  %   expected  the lines of the ```text block that follows it with only
  %             blank lines between: the output the block states; {} when
  %             no such block follows, for a block that prints nothing;
  %   note      the text of a comment <!-- readme test: ... --> on the line
  %             right before the fence ('needs PROGRAM ...' or 'not run:
  %             REASON'), '' if there is none.
  lines = regexprep (strsplit (fileread (file), "\n", 'collapsedelimiters', false), '\r$', '');
  fences = find (! cellfun ('isempty', regexp (lines, '^```', 'once')));
  if (mod (numel (fences), 2) != 0)
    error ('readmeBlocks: %s: a code block is not closed', file);
  end
  opening = fences(1:2:end);
  closing = fences(2:2:end);
  language = regexprep (lines(opening), '^```\s*', '');
  blocks = struct ('line', {}, 'code', {}, 'expected', {}, 'note', {});
  for k = find (strcmp (language, 'octave'))
    block.line = opening(k);
    block.code = strjoin (lines(opening(k) + 1:closing(k) - 1), "\n");
    block.expected = {};
    if (k < numel (opening) && strcmp (language{k + 1}, 'text')
        && all (cellfun ('isempty', strtrim (lines(closing(k) + 1:opening(k + 1) - 1)))))
      block.expected = lines(opening(k + 1) + 1:closing(k + 1) - 1);
    end
    block.note = '';
    if (opening(k) > 1)
      note = regexp (lines{opening(k) - 1}, '^<!--\s*readme test:\s*(.*?)\s*-->\s*$', 'tokens', 'once');
      if (! isempty (note))
        block.note = note{1};
      end
    end
    blocks(end+1) = block;
  end
end
