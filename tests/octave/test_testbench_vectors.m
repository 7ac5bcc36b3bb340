% Test of examples/testbench_vectors.m: it runs end to end, and its two hex
% files hold the stimulus and the expected response word for word.

## The words are checked against two's-complement codes formed here by
## integer arithmetic: 16-bit input words with 15 fraction bits, 24-bit
## output words with 23.
%!test
%! root = fileparts (fileparts (fileparts (fileparts (which ('assertSameBits')))));
%! folder = tempname ();
%! unwind_protect
%!   printed = evalc ("source (fullfile (root, 'examples', 'testbench_vectors.m'))");
%!   words = @(file) strsplit (strtrim (fileread (file)), "\n")';
%!   assert (words (fullfile (folder, 'x.hex')), ...
%!           cellstr (lower (dec2hex (mod (x * 2^15, 2^16), 4))));
%!   assert (words (fullfile (folder, 'y.hex')), ...
%!           cellstr (lower (dec2hex (mod (y * 2^23, 2^24), 6))));
%!   assert (rows (x), 600);
%!   assert (! isempty (strfind (printed, ': 20 saturated;')));   # the saturation it explains
%! unwind_protect_cleanup
%!   confirm_recursive_rmdir (false, 'local');
%!   if (isfolder (folder))
%!     rmdir (folder, 's');
%!   end
%! end_unwind_protect
