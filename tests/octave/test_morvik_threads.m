% A call's columns on several threads: results, final states, and every
% quantizer's counts and range log must be those of one thread, bit for bit,
% for thread counts 1, 2 and 7, on the fixed-point datapath and on the
% general kernels, real and complex, with one object in several roles, and
% with zeros of either sign met first in different columns. With
% MORVIK_SAMPLES_PER_THREAD=1 small calls take threads too; the module
% reports how many it used in MORVIK_SERVED_THREADS.

%!function [outcome, threads, served] = runOn (threads, args, q, general, perThread)
%!  setenv ('MORVIK_THREADS', sprintf ('%d', threads));
%!  setenv ('MORVIK_SAMPLES_PER_THREAD', perThread);
%!  setenv ('MORVIK_GENERAL_PATH', general);
%!  setenv ('MORVIK_REPORT_PATH', '1');
%!  for k = 1:numel (q)
%!    reset (q{k});
%!  end
%!  out = cell (1, 2);
%!  [out{:}] = morvik (args{:});
%!  threads = str2double (getenv ('MORVIK_SERVED_THREADS'));
%!  served = getenv ('MORVIK_SERVED_PATH');
%!  cellfun (@unsetenv, {'MORVIK_THREADS', 'MORVIK_SAMPLES_PER_THREAD', 'MORVIK_GENERAL_PATH', ...
%!                       'MORVIK_REPORT_PATH'});
%!  counts = cellfun (@(r) [noverflows(r) nunderflows(r) noperations(r) minlog(r) maxlog(r)], ...
%!                    q, 'UniformOutput', false);
%!  values = [out, counts];
%!  outcome = cellfun (@(v) {size(v), num2hex(real (v(:))), num2hex(imag (v(:)))}, values, ...
%!                     'UniformOutput', false);
%!endfunction

%!function checkThreadCounts (args, q, general, what, path)
%!  [reference, used, served] = runOn (1, args, q, general, '1');
%!  assert (used, 1, what);
%!  assert (served, path, what);
%!  for threads = [2 7]
%!    [outcome, used] = runOn (threads, args, q, general, '1');
%!    assert (used, min (threads, columns (args{3})), what);
%!    assert (isequal (outcome, reference), sprintf ('%s: %d threads differ from one', what, threads));
%!  end
%!endfunction

%!function x = dyadic (n, c, bits, scale)
%!  x = round (scale * (2 * rand (n, c) - 1) * 2^bits) / 2^bits;
%!endfunction

%!shared qc, qm, qp, qs, q8
%! fx = @(varargin) quantum.quantizer ('fixed', varargin{:});
%! qc = fx ('nearest', 'saturate', [16 14]);
%! qm = fx ('round', 'saturate', [12 9]);
%! qp = fx ('convergent', 'wrap', [20 14]);
%! qs = fx ('floor', 'saturate', [16 10]);
%! q8 = fx ('nearest', 'wrap', [8 4]);

## 23 columns of random data that saturate and wrap, on both paths, with a
## unit and a divided lead; a complex input; x with three dimensions.
%!test
%! rand ('state', 19);
%! b = [0.375 -0.75 0.5];  a = [1 -1.25 0.625];
%! x = dyadic (40, 23, 9, 6);
%! zi = dyadic (3, 23, 9, 2);
%! checkThreadCounts ({b, a, x, zi, qc, qc, qc, qm, qp, qs}, {qm, qp, qs}, '', ...
%!                    'datapath', 'low-order loop');
%! checkThreadCounts ({b, a, x, zi, qc, qc, qc, qm, qp, qs}, {qm, qp, qs}, '1', ...
%!                    'general kernels', 'general (forced)');
%! checkThreadCounts ({b, 1.5 * a, x, zi, qc, qc, qc, qm, qp, qs}, {qm, qp, qs}, '', ...
%!                    'divided lead', 'low-order loop');
%! xc = complex (x(:, 1:9), dyadic (40, 9, 9, 6));
%! checkThreadCounts ({b, a, xc, zi(:, 1:9), qc, qc, qc, qm, qp, qs}, {qm, qp, qs}, '', ...
%!                    'complex input', 'complex loop');
%! x3 = reshape (x(:, 1:20), 40, 4, 5);
%! checkThreadCounts ({b, a, x3, zi(:, 1:20), qc, qc, qc, qm, qp, qs}, {qm, qp, qs}, '1', ...
%!                    'three dimensions', 'general (forced)');

## One 8-bit object in every role; non-finite inputs in some columns, which
## the datapath's samples hand to the general step.
%!test
%! rand ('state', 29);
%! x = dyadic (30, 11, 4, 12);
%! x(7, 3) = NaN;  x(2, 8) = Inf;  x(5, 8) = -Inf;
%! args = {[0.5 0.25], [1 -0.5], x, zeros(2, 11), q8, q8, q8, q8, q8, q8};
%! checkThreadCounts (args, {q8}, '', 'one object', 'low-order loop');
%! checkThreadCounts (args, {q8}, '1', 'one object, general', 'general (forced)');

## The multiplicand quantizer sees no negative value, so its smallest
## logged value is a zero: the first column's -0 states come first, the
## +0 states of the others after it. (States of -0 go to the general
## kernels.)
%!test
%! x = [zeros(3, 8); ones(5, 8) / 4];
%! zi = zeros (2, 8);
%! zi(:, 1) = -0;
%! args = {[0.5 0.25], [1 -0.5], x, zi, qc, qc, qc, qm, qp, qs};
%! checkThreadCounts (args, {qm, qp, qs}, '', 'zeros', 'general (state not served)');
%! assert (signbit (minlog (qm)));

## Without MORVIK_SAMPLES_PER_THREAD a small call stays on one thread, and
## a large one takes the threads it is given; trace mode, and a call of one
## column, stay on one thread.
%!test
%! rand ('state', 37);
%! small = {[0.5 0.25], [1 -0.5], dyadic(100, 8, 9, 1), zeros(2, 8), qc, qc, qc, qm, qp, qs};
%! [~, used] = runOn (4, small, {qm, qp, qs}, '', '');
%! assert (used, 1);
%! large = small;
%! large{3} = dyadic (2^15, 4, 9, 1);  large{4} = zeros (2, 4);
%! [~, used] = runOn (4, large, {qm, qp, qs}, '', '');
%! assert (used, 4);
%! one = small;
%! one{3} = dyadic (2^17, 1, 9, 1);  one{4} = zeros (2, 1);
%! [~, used] = runOn (4, one, {qm, qp, qs}, '', '1');
%! assert (used, 1);
%! setenv ('MORVIK_THREADS', '4');  setenv ('MORVIK_SAMPLES_PER_THREAD', '1');
%! setenv ('MORVIK_REPORT_PATH', '1');
%! [~, ~, ~] = morvik (large{:});
%! assert (getenv ('MORVIK_SERVED_THREADS'), '1');
%! cellfun (@unsetenv, {'MORVIK_THREADS', 'MORVIK_SAMPLES_PER_THREAD', 'MORVIK_REPORT_PATH'});

## An error of the kernels ends a threaded call as it ends one thread's,
## with nothing counted.
%!test
%! setenv ('MORVIK_THREADS', '3');  setenv ('MORVIK_SAMPLES_PER_THREAD', '1');
%! setenv ('MORVIK_GENERAL_PATH', '1');
%! reset (qm);
%! try
%!   morvik ([1 1], 1, ones (10, 6), zeros (3, 6), qc, qc, qc, qm, qp, qs);
%!   error ('no error');
%! catch err
%!   assert (err.message, 'morvik: df2: length(zi) must be equal to max(length(b),length(a)).');
%! end
%! assert (noperations (qm), 0);
%! cellfun (@unsetenv, {'MORVIK_THREADS', 'MORVIK_SAMPLES_PER_THREAD', 'MORVIK_GENERAL_PATH'});
