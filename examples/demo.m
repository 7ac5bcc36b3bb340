% demo.m: a designed low-pass biquad run through morvik in a 16/32/40-bit
% fixed-point datapath, beside Octave's own floating-point filter. Prints
% the comparison and trace mode, and draws both into a PNG file (off
% screen): the name in demo_png if that variable is set (`make demo` sets
% build/morvik_demo.png), else morvik_demo.png in the working directory.
%
% Run with `make demo`, or in Octave after
% addpath(fullfile(pwd, 'build', 'octave')) at the repository's root:
%   run('examples/demo.m')

% A second-order low-pass (bilinear transform, cut-off 0.1 of the sampling
% rate, Q = 1/sqrt(2)), designed in double precision.
fc = 0.1; Q = 1 / sqrt(2);
w0 = 2 * pi * fc; alpha = sin(w0) / (2 * Q);
b = [(1 - cos(w0)) / 2, 1 - cos(w0), (1 - cos(w0)) / 2];
a = [1 + alpha, -2 * cos(w0), 1 - alpha];
b = b / a(1); a = a / a(1);

% The datapath: coefficients in 16 bits with 14 fractional bits, multiplicands
% in 16 bits with 13 (the states of a direct-form II section outgrow the
% input, so they get headroom), products in 32 bits, sums in 40 bits, all
% rounding to nearest and saturating.
qcoef = quantum.quantizer('fixed', 'round', 'saturate', [16 14]);
qmult = quantum.quantizer('fixed', 'round', 'saturate', [16 13]);
qprod = quantum.quantizer('fixed', 'round', 'saturate', [32 30]);
qsum  = quantum.quantizer('fixed', 'round', 'saturate', [40 30]);
bq = quantize(qcoef, b);
aq = quantize(qcoef, a);

% A test signal: a slow and a fast sine, scaled to leave headroom.
n = (0:39)';
x = quantize(qmult, 0.4 * sin(2 * pi * 0.02 * n) + 0.4 * sin(2 * pi * 0.35 * n));
zi = zeros(3, 1);

[y, zf] = morvik(bq, aq, x, zi, qcoef, qcoef, qcoef, qmult, qprod, qsum);
yref = filter(bq, aq, x);

printf('coefficients, quantized to [16 14]:\n');
printf('  b = [%s]\n  a = [%s]\n\n', num2str(bq, ' %.8f'), num2str(aq, ' %.8f'));
printf('%4s %12s %14s %14s %12s\n', 'n', 'x', 'morvik y', 'filter y', 'difference');
for k = 1:numel(n)
  printf('%4d %12.8f %14.10f %14.10f %12.3e\n', n(k), x(k), y(k), yref(k), y(k) - yref(k));
end
printf('\nfinal states: [%s]\n', num2str(zf.', ' %.10f'));
printf('overflows: multiplicand %d, product %d, sum %d\n', ...
       noverflows(qmult), noverflows(qprod), noverflows(qsum));

% Trace mode: the state history and, per sample, how many overflows the
% datapath met. With multiplicands in [16 15], whose range is [-1, 1), a
% full-scale step drives the states out of range and the multiplicands
% saturate.
qnarrow = quantum.quantizer('fixed', 'round', 'saturate', [16 15]);
reset(qprod); reset(qsum);
step = quantize(qnarrow, 0.99 * ones(16, 1));
[yt, history, counts] = morvik(bq, aq, step, zi, qcoef, qcoef, qcoef, qnarrow, qprod, qsum);
printf('\ntrace mode, a full-scale step with multiplicands in [16 15]:\n');
printf('%4s %14s %14s %10s\n', 'n', 'y', 'state w', 'overflows');
for k = 1:numel(step)
  printf('%4d %14.10f %14.10f %10d\n', k - 1, yt(k), history(1, k + 1), counts(k));
end

% The picture: the input, both outputs, the error in LSBs of the output
% format (y leaves the datapath in qsum's format), and trace mode's
% saturating state and overflow counts.
if ~exist('demo_png', 'var')
  demo_png = fullfile(pwd, 'morvik_demo.png');
end
lsb = eps(qsum);
limits = range(qnarrow);
warnings = warning('off', 'Octave:gnuplot-graphics');
figure_handle = figure('visible', 'off', 'paperunits', 'inches', 'paperposition', [0 0 8 11]);

subplot(5, 1, 1);
stem(n, x, 'filled');
title('input x: a slow and a fast sine, quantized to [16 13]');
xlim([n(1) - 1, n(end) + 1]);

subplot(5, 1, 2);
plot(n, yref, 'b-', n, y, 'ro');
legend('filter (double precision)', 'morvik (fixed point)', 'location', 'south');
title('output y');
xlim([n(1) - 1, n(end) + 1]);

subplot(5, 1, 3);
stem(n, (y - yref) / lsb, 'filled');
title(sprintf('error y - filter y, in LSBs of the [40 30] output (1 LSB = 2^{%d})', log2(lsb)));
xlim([n(1) - 1, n(end) + 1]);

k = (0:numel(step) - 1)';
subplot(5, 1, 4);
w = history(1, 2:end)';
plot(k, w, 'bo-', k, quantize(qnarrow, w), 'rs-', k, limits(2) * ones(size(k)), 'k--', ...
     k, limits(1) * ones(size(k)), 'k--');
text(k(end), w(end) + 0.4, 'state w', 'color', 'b', 'horizontalalignment', 'right');
text(k(end), limits(2) - 0.4, 'w as a multiplicand, saturated to [16 15]', 'color', 'r', ...
     'horizontalalignment', 'right');
ylim([limits(1) - 0.25, max(w) + 0.75]);
title('trace mode, full-scale step: the state outgrows the multiplicand range (dashed)');
xlim([k(1) - 1, k(end) + 1]);

subplot(5, 1, 5);
stem(k, counts, 'filled');
title('trace mode: overflows per sample (multiplicand, product and sum quantizers)');
xlabel('sample n');
xlim([k(1) - 1, k(end) + 1]);

print(figure_handle, '-dpng', '-r100', demo_png);
close(figure_handle);
warning(warnings);
printf('\npicture: %s\n', demo_png);
