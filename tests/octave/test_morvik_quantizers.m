% Tests of how morvik takes its six quantizer arguments: every accepted
% class, in every role, and one object in several roles.

%!shared q, qp, expected
%! q = quantum.quantizer ('fixed', 'floor', 'saturate', [16 8]);
%! qp = quantum.quantizer ('fixed', 'floor', 'saturate', [16 0]);
%! ## Products floored to whole numbers (see test_morvik_filter.m).
%! expected = [1; 2; 2];

## Each class is accepted in each of the six positions, and the wrapped
## native quantizer is the one that works.
%!test
%! wrappers = {@(x) x, @(x) ZoriDarazare.Quantizer(x), @(x) embedded.quantizer(x), ...
%!             @(x) quantum.cquantizer(x)};
%! assert (numel (wrappers), 4);
%! for k = 1:numel (wrappers)
%!   for pos = 1:6
%!     in = {q, q, q, q, qp, q};
%!     in{pos} = wrappers{k} (in{pos});
%!     assert (morvik (1, [1 -0.5], [1; 1; 1], [0; 0], in{:}), expected);
%!   end
%! end
%!test
%! u = quantum.unitquantizer ('fixed', 'floor', 'saturate', [16 0]);
%! for pos = 1:6
%!   in = {q, q, q, q, qp, q};
%!   in{pos} = u;
%!   assert (morvik (1, [1 -0.5], [1; 1; 1], [0; 0], in{:}), expected);
%! end

## The roles are told apart by position: the floored quantizer changes the
## result only as product quantizer here.
%!test
%! assert (morvik (1, [1 -0.5], [1; 1; 1], [0; 0], qp, qp, qp, q, q, q), [1; 1.5; 1.75]);

## One object in every role.
%!test
%! [y, zf] = morvik (1, [1 -0.5], [1; 1; 1], [0; 0], q, q, q, q, q, q);
%! assert (y, [1; 1.5; 1.75]);
%! assert (zf, [1.75; 1.5]);
