## sweepplot (s, file): the sweep s (sweepsummary's) into the PNG file file,
## off screen through gnuplot: every candidate's cost against its SQNR,
## those that overflowed apart, and the Pareto front joined up.
function sweepplot (s, file)
  warnings = warning ('off', 'Octave:gnuplot-graphics');
  restore = onCleanup (@() warning (warnings));
  figure_handle = figure ('visible', 'off', 'paperunits', 'inches', 'paperposition', [0 0 9 6]);
  closing = onCleanup (@() close (figure_handle));
  clean = s.overflows == 0;
  hold on;
  labels = {};
  if (any (clean))
    plot (s.cost(clean), s.sqnr(clean), 'o', 'color', [0.4 0.4 0.4], 'markersize', 5);
    labels{end+1} = 'no overflow';
  end
  if (any (! clean))
    plot (s.cost(! clean), s.sqnr(! clean), 'x', 'color', [0.9 0.3 0.2], 'markersize', 7);
    labels{end+1} = 'overflowed';
  end
  plot (s.cost(s.front), s.sqnr(s.front), 'bs-', 'linewidth', 2, 'markerfacecolor', 'b');
  labels{end+1} = 'Pareto front';
  hold off;
  grid on;
  title (sprintf ('%d candidates: SQNR against cost, %d on the Pareto front', numel (s.cost), ...
                  numel (s.front)));
  xlabel (sprintf ('cost (%s)', s.costname));
  ylabel ('SQNR (dB)');
  legend (labels{:}, 'location', 'southeast');
  print (figure_handle, '-dpng', '-r80', file);
end
