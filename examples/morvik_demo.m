## Copyright (C) 2026 The morvik developers
##
## This program is free software: you can redistribute it and/or modify
## it under the terms of the GNU General Public License as published by
## the Free Software Foundation, either version 3 of the License, or
## (at your option) any later version.
##
## This program is distributed in the hope that it will be useful,
## but WITHOUT ANY WARRANTY; without even the implied warranty of
## MERCHANTABILITY or FITNESS FOR A PARTICULAR PURPOSE.  See the
## GNU General Public License for more details.
##
## You should have received a copy of the GNU General Public License
## along with this program; see the file COPYING.  If not, see
## <https://www.gnu.org/licenses/>.

## -*- texinfo -*-
## @deftypefn {} {} morvik_demo
## A designed low-pass biquad run through @code{morvik} in a
## 16/32/40-bit fixed-point datapath, against the ideal filter in double
## precision with the coefficients as designed.  Prints what coefficient
## quantization and the datapath's rounding cost, shows trace mode on a
## datapath without headroom, and draws it all into a PNG file (off screen,
## through gnuplot):
##
## @itemize
## @item
## the frequency response, quantized against ideal coefficients;
## @item
## the response to two sines, and its error in LSBs of a 16-bit output
## word, with the signal-to-quantization-noise ratio;
## @item
## a near full-scale step through a datapath without headroom for its
## states, against the ideal filter: it saturates, and its output stays far
## below the step's final value;
## @item
## the overflows per sample of that saturating datapath.
## @end itemize
##
## Run with @code{make demo} (the picture: @file{build/morvik_demo.png}),
## or in Octave after @code{addpath (fullfile (pwd, "build", "octave"))} at
## the repository's root:
##
## @example
## @group
## run ("examples/morvik_demo.m")                                  # into tempdir ()
## demo_png = "/home/me/demo.png"; run ("examples/morvik_demo.m")  # into demo_png
## @end group
## @end example
##
## @noindent
## The installed package has it too; after @code{pkg load morvik}:
##
## @example
## run (fullfile (pkg ("list", "morvik")@{1@}.dir, "examples", "morvik_demo.m"))
## @end example
##
## @noindent
## The picture goes to the file named by @code{demo_png}, an absolute name
## (@code{run} works inside @file{examples/} while the script runs), or, if
## @code{demo_png} is unset, to @file{morvik_demo.png} in
## @code{tempdir ()}.  The script writes nothing else and leaves no
## variable of its own behind; @code{demo_png} stays as you set it.
## @end deftypefn

## A second-order low-pass (bilinear transform, cut-off 0.1 of the sampling
## rate, Q = 1/sqrt(2)), designed in double precision.
fc = 0.1; Q = 1 / sqrt(2);
w0 = 2 * pi * fc; alpha = sin(w0) / (2 * Q);
b = [(1 - cos(w0)) / 2, 1 - cos(w0), (1 - cos(w0)) / 2];
a = [1 + alpha, -2 * cos(w0), 1 - alpha];
b = b / a(1); a = a / a(1);

## The datapath: coefficients in 16 bits with 14 fractional bits, multiplicands
## in 16 bits with 13 (the states of a direct-form II section outgrow the
## input, so they get headroom), products in 32 bits, sums in 40 bits, all
## rounding to nearest and saturating. The result leaves the datapath in the
## sums' format; the 16-bit word it would be rounded to on its way out,
## [16 13] like the input, gives the LSB the errors are counted in.
qcoef = quantum.quantizer('fixed', 'round', 'saturate', [16 14]);
qmult = quantum.quantizer('fixed', 'round', 'saturate', [16 13]);
qprod = quantum.quantizer('fixed', 'round', 'saturate', [32 30]);
qsum  = quantum.quantizer('fixed', 'round', 'saturate', [40 30]);
qout  = quantum.quantizer('fixed', 'round', 'saturate', [16 13]);
bq = quantize(qcoef, b);
aq = quantize(qcoef, a);
lsb = eps(qout);

## The frequency response H(e^jw) = B(e^-jw) / A(e^-jw), evaluated directly.
f = linspace(0, 0.5, 1001);
response = @(num, den) polyval(fliplr(num), exp(-2i * pi * f)) ./ ...
                       polyval(fliplr(den), exp(-2i * pi * f));
ideal_db = 20 * log10(abs(response(b, a)));
quantized_db = 20 * log10(abs(response(bq, aq)));
printf('coefficients, designed and quantized to [16 14]:\n');
printf('  b = [%s]\n      [%s]\n', num2str(b, ' %.10f'), num2str(bq, ' %.10f'));
printf('  a = [%s]\n      [%s]\n', num2str(a, ' %.10f'), num2str(aq, ' %.10f'));
printf('frequency response: the quantized coefficients move it by at most %.2g dB\n\n', ...
       max(abs(quantized_db - ideal_db)));

## Two sines, a slow one in the pass band and a fast one in the stop band,
## scaled to leave headroom. y_ideal is the filter as designed, y_coef the
## quantized coefficients in double precision: their difference is what
## coefficient quantization costs, the rest is the datapath's rounding.
n = (0:999)';
x = quantize(qmult, 0.4 * sin(2 * pi * 0.02 * n) + 0.4 * sin(2 * pi * 0.35 * n));
y = morvik(bq, aq, x, zeros(3, 1), qcoef, qcoef, qcoef, qmult, qprod, qsum);
y_ideal = filter(b, a, x);
y_coef = filter(bq, aq, x);
sqnr = @(err) 10 * log10(sum(y_ideal .^ 2) / sum(err .^ 2));
y_out = quantize(qout, y);
printf('two sines, %d samples, against the ideal filter:\n', numel(n));
printf('  %-42s %9s %11s\n', '', 'SQNR (dB)', 'max error');
printf('  %-42s %9.1f %7.2f LSB\n', ...
       'quantized coefficients, double arithmetic', sqnr(y_coef - y_ideal), ...
       max(abs(y_coef - y_ideal)) / lsb, ...
       'the fixed-point datapath', sqnr(y - y_ideal), max(abs(y - y_ideal)) / lsb, ...
       'its output rounded to the [16 13] word', sqnr(y_out - y_ideal), ...
       max(abs(y_out - y_ideal)) / lsb);
printf('  (1 LSB = 2^%d, of the [16 13] output word)\n', log2(lsb));
printf('  overflows: multiplicand %d, product %d, sum %d\n', ...
       noverflows(qmult), noverflows(qprod), noverflows(qsum));

## Trace mode on a datapath without headroom: with multiplicands in [16 15],
## whose range is [-1, 1), the state w of a near full-scale step climbs past
## 1 (the filter's gain at DC from the input to w is 1 / sum(a), 3.7), its
## multiplicand copies saturate, and the output settles far below the
## step's final value.
qnarrow = quantum.quantizer('fixed', 'round', 'saturate', [16 15]);
reset(qprod); reset(qsum);
k = (0:39)';
step = quantize(qnarrow, 0.99 * ones(size(k)));
[y_narrow, history, counts] = morvik(bq, aq, step, zeros(3, 1), qcoef, qcoef, qcoef, ...
                                     qnarrow, qprod, qsum);
overflows = [noverflows(qnarrow), noverflows(qprod), noverflows(qsum)];
step_ideal = filter(b, a, step);
printf('\ntrace mode, a step of %.2f with multiplicands in [16 15]:\n', step(1));
printf('%4s %14s %14s %14s %10s\n', 'n', 'ideal y', 'y', 'state w', 'overflows');
for m = 1:16
  printf('%4d %14.10f %14.10f %14.10f %10d\n', k(m), step_ideal(m), y_narrow(m), ...
         history(1, m + 1), counts(m));
endfor
printf('after %d samples: y = %.4f against %.4f; overflows: multiplicand %d, product %d, sum %d\n', ...
       numel(k), y_narrow(end), step_ideal(end), overflows);

## The picture: six panels in two columns, each legend beside its axes.
if exist('demo_png', 'var')
  picture = demo_png;
else
  picture = fullfile(tempdir(), 'morvik_demo.png');
endif
warnings = warning('off', 'Octave:gnuplot-graphics');
figure_handle = figure('visible', 'off', 'paperunits', 'inches', 'paperposition', [0 0 16 12]);
panel = @(row, column) axes('outerposition', [0.5 * (column - 1), 0.01 + (3 - row) / 3, 0.5, 0.29]);
shown = 1:200;

panel(1, 1);
lines = plot(f, ideal_db, 'b-', f, quantized_db, 'r--');
set(lines(1), 'linewidth', 4); set(lines(2), 'linewidth', 1.5);
grid on;
xlim([0 0.5]); ylim([-100 10]);
title('frequency response');
xlabel('frequency (cycles per sample)'); ylabel('|H| (dB)');
legend('ideal coefficients', 'quantized to [16 14]', 'location', 'eastoutside');

panel(1, 2);
plot(f, 1000 * (quantized_db - ideal_db), 'r-', 'linewidth', 1.5);
grid on;
xlim([0 0.5]);
title('what coefficient quantization moves');
xlabel('frequency (cycles per sample)'); ylabel('difference (10^{-3} dB)');
legend('quantized minus ideal |H|', 'location', 'eastoutside');

panel(2, 1);
lines = plot(n(shown), x(shown), '-', n(shown), y_ideal(shown), 'b-', n(shown), y(shown), 'r.');
set(lines(1), 'color', [0.6 0.6 0.6]); set(lines(2), 'linewidth', 4); set(lines(3), 'markersize', 8);
grid on;
xlim([n(shown(1)) n(shown(end))]); ylim([-1 1]);
title('two sines: the slow one passes, the fast one is stopped');
xlabel('sample n'); ylabel('value');
legend('input x', 'ideal filter', 'morvik', 'location', 'eastoutside');

panel(2, 2);
lines = plot(n(shown), (y_coef(shown) - y_ideal(shown)) / lsb, 'g-', ...
             n(shown), (y(shown) - y_ideal(shown)) / lsb, 'r.-');
set(lines(1), 'linewidth', 3, 'color', [0.2 0.7 0.2]);
grid on;
xlim([n(shown(1)) n(shown(end))]); ylim([-1 1]);
title(sprintf('error against the ideal filter; SQNR over all %d samples', numel(n)));
xlabel('sample n'); ylabel('error (LSBs of [16 13])');
legend(sprintf('coefficients only: %.1f dB', sqnr(y_coef - y_ideal)), ...
       sprintf('morvik: %.1f dB', sqnr(y - y_ideal)), 'location', 'eastoutside');

panel(3, 1);
lines = plot(k, step_ideal, 'b-', k, y_narrow, 'rs-', k, history(1, 2:end), 'm^:');
set(lines(1), 'linewidth', 4);
set(lines(2), 'markerfacecolor', 'r', 'markersize', 5);
set(lines(3), 'markersize', 5);
grid on;
xlim([k(1) k(end)]); ylim([0 2.5]);
title(sprintf('step of %.2f, multiplicands [16 15]: y stuck at %.2f', step(1), y_narrow(end)));
xlabel('sample n'); ylabel('value');
legend('ideal y', 'morvik y', 'state w, beyond [-1, 1)', 'location', 'eastoutside');

panel(3, 2);
bar(k, counts, 'facecolor', 'r');
grid on;
xlim([k(1) - 0.5 k(end) + 0.5]); ylim([0 max(counts) + 1]);
title(sprintf('overflows of that step: %d multiplicand, %d product, %d sum', overflows));
xlabel('sample n'); ylabel('overflows');
legend('per sample', 'location', 'eastoutside');

print(figure_handle, '-dpng', '-r80', picture);
close(figure_handle);
warning(warnings);
printf('\npicture: %s\n', picture);

clear fc Q w0 alpha b a qcoef qmult qprod qsum qout bq aq lsb f response ideal_db ...
      quantized_db n x y y_ideal y_coef sqnr y_out qnarrow k step y_narrow history ...
      counts overflows step_ideal m picture warnings figure_handle panel shown lines
