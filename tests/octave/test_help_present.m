% Every public function in the build's octave folder, every class in its
% packages, and every public method of the quantizer classes has help text.

%!function missing = undocumented (names)
%!  missing = {};
%!  for k = 1:numel (names)
%!    [text, format] = get_help_text (names{k});
%!    if (isempty (strtrim (text)) || any (strcmpi (format, {'Not documented', 'Not found'})))
%!      missing{end+1} = names{k};
%!    end
%!  end
%!endfunction

%!test
%! folder = fileparts (which ('morvik'));
%! files = [dir(fullfile (folder, '*.m')); dir(fullfile (folder, '*.mex'))];
%! names = unique (regexprep ({files.name}, '\.(m|mex)$', ''));
%! names = names(! strncmp (names, '__', 2));
%! assert (any (strcmp (names, 'morvik')));
%! packages = dir (fullfile (folder, '+*'));
%! for k = 1:numel (packages)
%!   classes = dir (fullfile (folder, packages(k).name, '*.m'));
%!   names = [names, strcat(packages(k).name(2:end), '.', regexprep ({classes.name}, '\.m$', ''))];
%! end
%! assert (any (strcmp (names, 'quantum.quantizer')));
%! missing = undocumented (names);
%! assert (isempty (missing), 'no help: %s', strjoin (missing, ', '));

%!test
%! for class_name = {'quantum.quantizer', 'quantum.unitquantizer'}
%!   meta_class = meta.class.fromName (class_name{1});
%!   public = {};
%!   for k = 1:numel (meta_class.MethodList)
%!     method = meta_class.MethodList{k};
%!     if (strcmp (method.Access, 'public') && ! method.Hidden)
%!       public{end+1} = method.Name;
%!     end
%!   end
%!   listed = methods (class_name{1});
%!   % methods() lists the constructor, whose help is the class's.
%!   listed = listed(! strcmp (listed, regexprep (class_name{1}, '.*\.', '')));
%!   listed = intersect (listed, public);
%!   assert (numel (listed) >= 10);
%!   missing = undocumented (strcat (class_name{1}, '.', listed));
%!   assert (isempty (missing), 'no help: %s', strjoin (missing, ', '));
%! end

% morvik's help comes from the .m file beside the module, which still runs.
%!test
%! assert (regexp (which ('morvik'), '\.mex$') > 0);
%! [text, format] = get_help_text ('morvik');
%! assert (format, 'texinfo');
%! assert (! isempty (regexp (text, 'This is morvik \d+\.\d+\.\d+\.')));
%! assert (! isempty (strfind (evalc ('lookfor quantiz'), 'morvik')));
