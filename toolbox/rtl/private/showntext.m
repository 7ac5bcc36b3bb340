function s = showntext (text)
  % s = showntext (text): text as a message quotes it: 'text' when every
  % character is printable ASCII, otherwise its character codes, as in
  % char([97 200]), so that the message stays valid text whatever was
  % passed. Long text is cut after 60 characters.
  cut = numel (text) > 60;
  if (cut)
    text = text(1:60);
  end
  if (all (text >= ' ' & text <= '~'))
    s = ['''' strrep(text, '''', '''''') ''''];
  else
    s = sprintf ('char(%s)', mat2str (double (text)));
  end
  if (cut)
    s = [s ' (cut)'];
  end
end
