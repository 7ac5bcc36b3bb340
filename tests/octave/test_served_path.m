% What served a call, as morvik reports it to tests: with MORVIK_REPORT_PATH=1
% every call sets MORVIK_SERVED_PATH to the datapath's loop that served it or
% to the reason it fell back to the general kernels. One representative
% call for each name.

%!function served = servedBy (args, general, fails)
%!  setenv ('MORVIK_GENERAL_PATH', general);
%!  setenv ('MORVIK_SERVED_PATH', 'not set');
%!  failed = false;
%!  try
%!    morvik (args{:});
%!  catch
%!    failed = true;
%!  end
%!  unsetenv ('MORVIK_GENERAL_PATH');
%!  assert (failed, fails);
%!  served = getenv ('MORVIK_SERVED_PATH');
%!endfunction

%!test
%! q = quantum.quantizer ('fixed', 'nearest', 'saturate', [16 14]);
%! unit = quantum.unitquantizer ('fixed', 'nearest', 'saturate', [16 14]);
%! wide = quantum.quantizer ('double');
%! none = quantum.quantizer ('none');
%! b = [0.25 0.5 0.25];  a = [1 -0.5];  x = (1:8)' / 16;  zi = zeros (3, 1);
%! ## name, b, a, x, zi, sum quantizer, MORVIK_GENERAL_PATH, ends in an error
%! cases = {
%!   'low-order loop',                   b,               a,     x,            zi,          q,    '',  false
%!   'order-N loop',                     [b 0.125],       a,     x,            zeros(4, 1), q,    '0', false
%!   'complex loop',                     b,               a,     x * (1 + 1i), zi,          q,    '',  false
%!   'block loop',                       b / 3,           a,     x * (1 + 1i), zi,          q,    '',  false
%!   'general (forced)',                 b,               a,     x,            zi,          q,    '1', false
%!   'general (kernel error)',           b,               a,     x,            zeros(2, 1), q,    '',  true
%!   'general (kernel error)',           b,               [0 1], x,            zi,          q,    '',  true
%!   'general (too few samples)',        b,               a,     0.5,          zi,          q,    '',  false
%!   'float loop',                       b,               a,     x,            zi,          wide, '',  false
%!   'general (role not served)',        b,               a,     x,            zi,          none, '',  false
%!   'general (role not served)',        b,               a,     x,            zi,          unit, '',  false
%!   'general (coefficient not served)', [0.25 NaN 0],    a,     x,            zi,          q,    '',  false
%!   'general (state not served)',       b,               a,     x,            [-0; 0; 0],  q,    '',  false
%!   'general (values too far apart)',   [2^100 2^-20 0], a,     x,            zi,          q,    '',  false
%!   'general (grid out of range)',      [2^-1074 0 0],   1,     x,            zi,          q,    '',  false
%!   'general (lead not served)',        b,               [NaN 1], x,          zi,          wide, '',  false
%! };
%! setenv ('MORVIK_REPORT_PATH', '1');
%! for k = 1:rows (cases)
%!   [name, b, a, x, zi, qs, general, fails] = cases{k, :};
%!   served = servedBy ({b, a, x, zi, q, q, q, q, q, qs}, general, fails);
%!   assert (served, name, sprintf ('case %d', k));
%! end
%! unsetenv ('MORVIK_REPORT_PATH');

## Without MORVIK_REPORT_PATH=1 nothing is set; a call refused before its
## path is chosen unsets the name.
%!test
%! q = quantum.quantizer ('fixed', 'nearest', 'saturate', [16 14]);
%! args = {[0.25 0.5], [1 -0.5], (1:8)' / 16, [0; 0], q, q, q, q, q, q};
%! unsetenv ('MORVIK_REPORT_PATH');
%! assert (servedBy (args, '', false), 'not set');
%! for report = {'', '0', '11'}
%!   setenv ('MORVIK_REPORT_PATH', report{1});
%!   assert (servedBy (args, '', false), 'not set');
%! end
%! setenv ('MORVIK_REPORT_PATH', '1');
%! assert (servedBy (args(1:9), '', true), '');
%! unsetenv ('MORVIK_REPORT_PATH');
