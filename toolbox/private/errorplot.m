## errorplot (r, file): morvikerror's picture of r into the PNG file file,
## off screen through gnuplot: the frequency responses of the designed and
## the quantized coefficients, the spectra of the error against the ideal
## filter and of the datapath's noise against the model's, the SQNR after
## each section, and the noise power each kind of point brings.
function errorplot (r, file)
  warnings = warning ('off', 'Octave:gnuplot-graphics');
  restore = onCleanup (@() warning (warnings));
  figure_handle = figure ('visible', 'off', 'paperunits', 'inches', 'paperposition', [0 0 14 9]);
  closing = onCleanup (@() close (figure_handle));
  panel = @(row, column) axes ('outerposition', [0.5 * (column - 1), 0.5 * (2 - row), 0.5, 0.48]);
  db = @(v) 10 * log10 (max (v, realmin));

  panel (1, 1);
  plot (r.response.f, 2 * db (abs (r.response.ideal)), 'b-', 'linewidth', 3, ...
        r.response.f, 2 * db (abs (r.response.quantized)), 'r--', 'linewidth', 1.5);
  grid on;
  xlim ([0 0.5]);
  top = 2 * db (max (abs ([r.response.ideal; r.response.quantized])));
  ylim ([max(top - 140, 2 * db (min (abs (r.response.ideal)))) - 5, top + 10]);
  title (sprintf ('frequency response (max |Hq - H| / max |H| = %.2g)', r.response.maxerror));
  xlabel ('frequency (cycles per sample)'); ylabel ('|H| (dB)');
  legend ('designed coefficients', 'quantized', 'location', 'southwest');

  panel (1, 2);
  f = r.spectrum.f;
  plot (f, db (r.spectrum.error), '-', 'color', [0.6 0.6 0.6], ...
        f, db (r.spectrum.noise), 'r-', f, db (r.spectrum.predicted), 'b-', 'linewidth', 2);
  grid on;
  xlim ([0 0.5]);
  top = db (max ([r.spectrum.error; r.spectrum.noise; r.spectrum.predicted]));
  ylim ([top - 100, top + 10]);
  title (sprintf ('error spectra: noise predicted %.1f dB, measured %.1f dB', ...
                  r.noise.predicteddb, r.noise.measureddb));
  xlabel ('frequency (cycles per sample)'); ylabel ('power density (dB)');
  legend ('output - ideal', 'output - reference (noise)', 'noise model', 'location', 'southwest');

  panel (2, 1);
  plot (1:numel (r.sectionsqnr), r.sectionsqnr, 'bo-', 'linewidth', 2, 'markerfacecolor', 'b', ...
        [0.5, numel(r.sectionsqnr) + 0.5], [1 1] * r.coefficientsqnr, 'g--', 'linewidth', 2);
  ylim ([min([r.sectionsqnr r.coefficientsqnr]) - 10, max([r.sectionsqnr r.coefficientsqnr]) + 10]);
  set (gca, 'xtick', 1:numel (r.sectionsqnr));
  grid on;
  xlim ([0.5, numel(r.sectionsqnr) + 0.5]);
  title (sprintf ('SQNR after each section; at the output %.1f dB', r.sqnr));
  xlabel ('section'); ylabel ('SQNR (dB)');
  legend ('datapath', 'quantized coefficients alone', 'location', 'southwest');

  panel (2, 2);
  labels = arrayfun (@(p) sprintf ('%d %s %s', p.section, p.role(1:min (4, end)), p.node(1:3)), ...
                     r.points, 'UniformOutput', false);
  power = db ([r.points.power]);
  barh (1:numel (power), power - min (power) + 1, 'facecolor', [0.8 0.4 0.3]);
  set (gca, 'ytick', 1:numel (power), 'yticklabel', labels);
  grid on;
  title (sprintf ('noise at the output per kind of point (dB above %.1f)', min (power) - 1));
  xlabel ('power (dB)');

  print (figure_handle, '-dpng', '-r80', file);
end
