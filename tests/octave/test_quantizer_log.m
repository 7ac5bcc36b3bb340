% Tests of the range log (maxlog, minlog): what quantize logs, what morvik's
% calls log in each role, and what empties it.

%!test
%! % Values before quantization, NaN excluded, both parts of complex values.
%! q = quantum.quantizer ('fixed', 'round', 'saturate', [8 4]);
%! assert ([maxlog(q), minlog(q)], [-Inf Inf]);   % empty
%! quantize (q, [0.3 -20 NaN 100]);
%! assert ([minlog(q), maxlog(q)], [-20 100]);     % not the saturated -8, 7.9375
%! quantize (q, [1+500i, -3-0.5i]);
%! assert ([minlog(q), maxlog(q)], [-20 500]);
%! quantize (q, -Inf);
%! assert (minlog (q), -Inf);
%! reset (q);
%! assert ([maxlog(q), minlog(q)], [-Inf Inf]);
%! quantize (q, NaN);
%! assert ([maxlog(q), minlog(q)], [-Inf Inf]);
%! u = quantum.unitquantizer ('fixed', [8 7]);
%! quantize (u, 1 - 2^-20);                        % becomes 1, logged as presented
%! assert (maxlog (u), 1 - 2^-20);

%!test
%! % disp shows the log, or that it is empty.
%! q = quantum.quantizer ('fixed', [8 4]);
%! assert (! isempty (strfind (evalc ('disp (q)'), 'range log empty')));
%! quantize (q, [-0.5 2.25]);
%! assert (! isempty (strfind (evalc ('disp (q)'), 'range log [-0.5 2.25]')));

%!test
%! % Through morvik every quantizer logs what reached it in its role: the
%! % same extremes as the plain-Octave model, which quantizes value by value
%! % through quantize. The coefficient and aux quantizers quantize nothing.
%! rand ('seed', 7);
%! for trial = 1:6
%!   q = randomDatapath ('round', 'saturate');
%!   b = randomDyadic (3, 6, 2);
%!   a = [1; randomDyadic(2, 6, 0.9)];
%!   x = randomDyadic ([40 2], 8, 4);
%!   zi = zeros (3, 2);
%!   if (trial > 3)
%!     x = complex (x, randomDyadic ([40 2], 8, 4));
%!   end
%!   roles = {q.c, q.aux1, q.aux2, q.m, q.p, q.s};
%!   cellfun (@reset, roles);
%!   morvik (b, a, x, zi, roles{:});
%!   got = cellfun (@(r) [minlog(r), maxlog(r)], roles, 'UniformOutput', false);
%!   cellfun (@reset, roles);
%!   df2Reference (b, a, x, zi, q.c, q.m, q.p, q.s, false);
%!   want = cellfun (@(r) [minlog(r), maxlog(r)], roles, 'UniformOutput', false);
%!   assert (isequal (want(1:3), {[Inf -Inf], [Inf -Inf], [Inf -Inf]}));
%!   assert (all (cellfun (@(w) w(1) < w(2), want(4:6))), 'trial %d: nothing logged', trial);
%!   assert (isequal (got, want), 'trial %d: logs differ', trial);
%! end
