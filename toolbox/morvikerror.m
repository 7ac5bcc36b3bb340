## -*- texinfo -*-
## @deftypefn  {} {@var{r} =} morvikerror (@var{sos}, @var{g}, @var{x}, @var{formats})
## @deftypefnx {} {@var{r} =} morvikerror (@dots{}, @var{name}, @var{value}, @dots{})
## Set a fixed-point cascade beside the ideal filter and measure and
## predict what its quantization costs.
##
## @var{sos} is the design in double precision, one row
## @code{[b0 b1 b2 a0 a1 a2]} per section (row 1 first, as for
## @code{morviksos}), and @var{g} its gain before the first section, a
## real scalar, or @code{[]} for none.  @var{x} is the test signal, a real
## column.  @var{formats} gives the datapath's formats, a struct with a
## field per role, each a quantizer, @code{[wordlength fractionlength]}
## (fixed) or a struct with @code{mode} and @code{format} (what
## @code{morvikformats} returns):
##
## @table @code
## @item coefficient, multiplicand, product, sum
## @code{morvik}'s roles; the coefficients of @var{sos} are quantized to
## the coefficient format.
## @item output
## The section outputs' format, as @code{morviksos}'s @var{qout} (none
## when left out).
## @item gain, gaincoefficient
## The product @var{g}·@var{x} (needed with a gain) and the format
## @var{g} is quantized to (left out: @var{g} as given).
## @item aux1, aux2
## As for @code{morvik} (the coefficient's when left out).
## @end table
##
## A struct array of one element per section gives each section its own
## formats (the gain's roles come from the first).  Quantizers given are
## copied, so their counts stay as they are.
##
## The datapath runs one section at a time, each a @code{morviksos} call
## on one row: the chain is bit for bit @code{morviksos} on the whole
## cascade (which passes interstage values as doubles too, exact while the
## output format has at most 53 bits), and gives the signal after every
## section.  Beside it run, in double precision, the ideal filter
## (@var{sos} and @var{g} as designed) and the reference: the quantized
## coefficients and gain, which isolates the datapath's rounding from the
## coefficients' error.
##
## The noise model: every rounding in the datapath (each multiplicand,
## product and sum rounding of every section, each section output, the
## gain product) adds an error of its own, uncorrelated with the signal
## and with the others, spread evenly over the step: of variance q^2/12 for
## a step q (exactly (q^2 - g^2)/12 for a value on a grid g finer than q, and
## no error at all where the value already lies on the step's grid, as
## for a product by a coefficient of 1 or a sum of values on the sum's
## grid).  floor and ceil add a mean of -q/2 and q/2 (-(q-g)/2, (q-g)/2),
## nearest a mean of g/2; round and convergent, whose ties go with the
## sign, and fix, whose whole error does, are taken with mean 0 and their
## mean square ((q^2 + 2g^2)/12; for fix (q^2 - g^2)/12 + ((q-g)/2)^2), as
## for a signal symmetric about zero.  Each error reaches the output
## through the transfer function of its path, with the quantized
## coefficients: from the input of section @var{k}'s recursion (the
## multiplicand copies of the state, the recursion's products and sums,
## the previous section's output or the gain) through B/A of sections
## @var{k} @dots{} L, from section @var{k}'s output (its forward products
## and sums and its output rounding) through sections @var{k}+1 @dots{} L.
## Its noise gain is that path's impulse-response energy, so the output
## noise power is predicted as the sum over the points of count ×
## variance × noise gain, plus the square of the mean: the sum of each
## mean times its path's gain at zero frequency.
##
## The model holds when the signal is busy: many steps of change from one
## sample to the next at every point, broadband or several incommensurate
## tones, no overflow.  It fails for a constant or silent input, for
## limit cycles, for a signal that moves the rounded values in steps
## comparable to q, and for fix (its error follows the signal's sign: it is
## not white) and floor or ceil on signals whose mean error differs; any
## overflow voids it (@code{r.noise.holds} is then false).  Float
## quantizers are not modelled (their points predict NaN); none and
## double are taken as exact.
##
## Options:
## @table @asis
## @item @qcode{"RoundMode"}, @qcode{"OverflowMode"}
## For the formats that name none: default @qcode{"round"} and
## @qcode{"saturate"}.
## @item @qcode{"Segment"}, @var{n}
## The segment length of the error's spectrum (default 1024).
## @item @qcode{"Points"}, @var{n}
## The frequencies of the response, from 0 to 0.5 (default 1024).
## @item @qcode{"Plot"}, @var{file}
## Write the picture into the PNG file @var{file} (off screen, through
## gnuplot): the responses, the error spectra against the prediction,
## the SQNR after each section and the noise each point brings.
## @item @qcode{"Print"}, @var{tf}
## Whether to print the summary (default true).
## @end table
##
## @var{r} has the fields:
## @table @code
## @item sqnr, sectionsqnr, coefficientsqnr
## SQNR in dB against the ideal filter, 10 log10 (sum (ideal.^2) / sum
## ((y - ideal).^2)): at the output, after each section, and of the
## reference (the coefficients' share alone).
## @item output, ideal, reference, sections, idealsections
## The signals: the datapath's output, the ideal and the reference
## outputs, and the datapath's and the ideal signals after each section
## (one column each).
## @item coefficients
## The quantized @code{sos} and @code{g}.
## @item response
## @code{f}, the @code{ideal} and the @code{quantized} frequency responses
## (complex, evaluated directly from the coefficients) and
## @code{maxerror}, max |Hq - H| / max |H|.
## @item spectrum
## @code{f}, and the power spectral densities (two-sided, normalised to
## the sampling rate, so that their mean over frequency is the power) of
## @code{noise}, the datapath against the reference, of @code{error},
## against the ideal, and @code{predicted}, the model's.
## @item points
## One element per kind of quantization point: @code{section}, @code{role},
## @code{node} (@qcode{"recursion"} or @qcode{"output"}), @code{count}
## (points alike, per sample), @code{step}, @code{grid}, @code{roundmode},
## @code{mean}, @code{variance}, @code{noisegain}, @code{dcgain} and
## @code{power}, what the points bring to the output's noise power.
## @item noise
## @code{predicted}, @code{measured} (mean square of output minus
## reference), @code{predictedmean}, @code{measuredmean}, both powers in
## dB (@code{predicteddb}, @code{measureddb}), and @code{holds}.
## @item overflows
## A field per role: the overflows of the run.
## @end table
##
## Example: a biquad with 16-bit multiplicands and 24-bit products and sums.
## @example
## @group
## sos = [0.0675 0.135 0.0675 1 -1.143 0.4128];
## f = struct ("coefficient", [16 14], "multiplicand", [16 13], ...
##             "product", [24 20], "sum", [24 20]);
## x = 0.4 * sin (2*pi*0.0123*(0:9999)') + 0.4 * sin (2*pi*0.2377*(0:9999)');
## r = morvikerror (sos, [], x, f);
## [r.noise.predicteddb, r.noise.measureddb]
## @end group
## @end example
## @seealso{morvikformats, morviksweep, morviksos}
## @end deftypefn

function r = morvikerror (sos, g, x, formats, varargin)
  fn = 'morvikerror';
  if (nargin < 4)
    print_usage ();
  end
  options = parseoptions (fn, varargin, struct ('RoundMode', 'round', 'OverflowMode', 'saturate', ...
                                               'Segment', 1024, 'Points', 1024, 'Plot', '', ...
                                               'Print', true));
  nSections = checkdesign (fn, sos, g, x);
  if (! (isstruct (formats) && any (numel (formats) == [1 nSections])))
    error ('%s: FORMATS must be a struct with a field per role, or one per section (%d).', ...
           fn, nSections);
  end
  ## The gain's roles come from the first format set only.
  q = arrayfun (@(k) datapathquantizers (formats(k), options.RoundMode, options.OverflowMode, fn, ...
                                         k == 1 && ! isempty (g)), 1:numel (formats));
  section = @(k) q(min (k, numel (q)));

  ## The quantized coefficients; those in morvik's unit band lead with 1.
  sosq = sos;
  refsos = sos;
  unit = false (nSections, 1);
  for k = 1:nSections
    sosq(k,:) = quantize (section (k).coefficient, sos(k,:));
    tolerance = 2 * eps (section (k).coefficient);
    unit(k) = abs (sosq(k,4) - 1) < tolerance;
    refsos(k,:) = sosq(k,:);
    if (unit(k))
      refsos(k,4) = 1;
    end
  end
  gq = g;
  if (! isempty (g) && ! isempty (q(1).gaincoefficient))
    gq = quantize (q(1).gaincoefficient, g);
  end

  Y = cascaderun (sosq, gq, x, q);
  ideal = chain (sos, g, x);
  reference = chain (refsos, gq, x);

  r.sqnr = sqnrdb (ideal(:,end), Y(:,end));
  r.sectionsqnr = arrayfun (@(k) sqnrdb (ideal(:,k), Y(:,k)), 1:nSections);
  r.coefficientsqnr = sqnrdb (ideal(:,end), reference(:,end));
  r.output = Y(:,end);
  r.ideal = ideal(:,end);
  r.reference = reference(:,end);
  r.sections = Y;
  r.idealsections = ideal;
  r.coefficients = struct ('sos', sosq, 'g', gq);

  f = linspace (0, 0.5, options.Points)';
  r.response = struct ('f', f, 'ideal', response (sos, g, f), 'quantized', response (refsos, gq, f));
  r.response.maxerror = max (abs (r.response.quantized - r.response.ideal)) / max (abs (r.response.ideal));

  r.points = noisepoints (refsos, sosq, unit, gq, q, gridof (x));
  noise = r.output - r.reference;
  [fs, r.spectrum.noise] = errorspectrum (noise, options.Segment);
  [~, r.spectrum.error] = errorspectrum (r.output - r.ideal, options.Segment);
  r.spectrum.f = fs;
  r.spectrum.predicted = predictedspectrum (r.points, refsos, fs);
  r.spectrum = orderfields (r.spectrum, {'f', 'noise', 'error', 'predicted'});

  r.overflows = overflowcounts (q);
  predictedmean = sum ([r.points.count] .* [r.points.meangain]);
  r.noise.predicted = sum ([r.points.power]) + predictedmean ^ 2;
  r.noise.measured = mean (noise .^ 2);
  r.noise.predictedmean = predictedmean;
  r.noise.measuredmean = mean (noise);
  r.noise.predicteddb = 10 * log10 (r.noise.predicted);
  r.noise.measureddb = 10 * log10 (r.noise.measured);
  r.noise.holds = all (structfun (@(n) n == 0, r.overflows)) && ! isnan (r.noise.predicted);
  r.points = rmfield (r.points, 'meangain');

  if (options.Print)
    printsummary (r);
  end
  if (! isempty (options.Plot))
    if (! (ischar (options.Plot) && isrow (options.Plot)))
      error ('%s: Plot must name a PNG file.', fn);
    end
    errorplot (r, options.Plot);
  end
end

function nSections = checkdesign (fn, sos, g, x)
  if (! (isa (sos, 'double') && isreal (sos) && ismatrix (sos) && columns (sos) == 6 ...
         && rows (sos) >= 1 && all (isfinite (sos(:)))))
    error ('%s: SOS must be an L-by-6 real double matrix, one row [b0 b1 b2 a0 a1 a2] per section.', fn);
  end
  if (any (sos(:,4) == 0))
    error ('%s: a0 = 0 in row %d of SOS.', fn, find (sos(:,4) == 0, 1));
  end
  if (! (isempty (g) || (isa (g, 'double') && isscalar (g) && isreal (g) && isfinite (g))))
    error ('%s: G must be a real scalar double, or [] for no gain.', fn);
  end
  if (! (isa (x, 'double') && isreal (x) && iscolumn (x) && ! isempty (x) && all (isfinite (x))))
    error ('%s: X must be a real, finite, non-empty double column.', fn);
  end
  nSections = rows (sos);
end

function Y = chain (sos, g, x)
  ## The cascade in double precision, the signal after every section.
  u = x;
  if (! isempty (g))
    u = g * x;
  end
  Y = zeros (numel (x), rows (sos));
  for k = 1:rows (sos)
    u = filter (sos(k,1:3), sos(k,4:6), u);
    Y(:,k) = u;
  end
end

function s = sqnrdb (ideal, actual)
  s = 10 * log10 (sum (ideal .^ 2) / sum ((actual - ideal) .^ 2));
end

function H = response (sos, g, f)
  ## H(e^jw) = g * prod_k B_k(e^-jw) / A_k(e^-jw), evaluated directly.
  zinv = exp (-2i * pi * f);
  H = ones (size (f));
  if (! isempty (g))
    H *= g;
  end
  for k = 1:rows (sos)
    H .*= polyval (fliplr (sos(k,1:3)), zinv) ./ polyval (fliplr (sos(k,4:6)), zinv);
  end
end

function points = noisepoints (refsos, sosq, unit, gq, q, gx)
  ## Every rounding point with its path to the output, alike points counted
  ## together.
  nSections = rows (refsos);
  raw = struct ('section', {}, 'role', {}, 'node', {}, 'sign', {}, 'weight', {}, 'step', {}, ...
                'grid', {}, 'roundmode', {});
  if (! isempty (gq))
    qg = q(1).gain;
    step = quantizerstep (qg);
    grid = gridof (gq) * gx;
    if (isnan (step) || step > grid)
      raw(end+1) = struct ('section', 1, 'role', 'gain', 'node', 'recursion', 'sign', 1, ...
                           'weight', 1, 'step', step, 'grid', grid, 'roundmode', qg.RoundMode);
      gx = max (step, grid);
    end
  end
  for k = 1:nSections
    [p, gx] = sectionpoints (sosq(k,1:3), sosq(k,4:6), unit(k), q(min (k, numel (q))), gx);
    [p.section] = deal (k);
    raw = [raw, orderfields(p, raw)];
  end
  points = struct ('section', {}, 'role', {}, 'node', {}, 'count', {}, 'step', {}, 'grid', {}, ...
                   'roundmode', {}, 'mean', {}, 'variance', {}, 'noisegain', {}, 'dcgain', {}, ...
                   'power', {}, 'meangain', {});
  keys = arrayfun (@(p) sprintf ('%d %s %s %d %s %s', p.section, p.role, p.node, p.sign, ...
                                 num2hex ([p.weight p.step p.grid])', p.roundmode), ...
                   raw, 'UniformOutput', false);
  [~, first, which] = unique (keys, 'first');
  for j = sort (first(:))'
    p = raw(j);
    if (strcmp (p.node, 'recursion'))
      path = refsos(p.section:end,:);
    else
      path = refsos(p.section + 1:end,:);
    end
    [energy, dc] = chainenergy (path);
    if (isnan (p.step))
      [mu, variance] = deal (NaN);
    else
      [mu, variance] = roundmoments (p.roundmode, p.step, p.grid);
    end
    count = sum (which == which(j));
    points(end+1) = struct ('section', p.section, 'role', p.role, 'node', p.node, 'count', count, ...
                            'step', p.step, 'grid', p.grid, 'roundmode', p.roundmode, 'mean', mu, ...
                            'variance', variance, 'noisegain', p.weight ^ 2 * energy, ...
                            'dcgain', p.sign * p.weight * dc, ...
                            'power', count * p.weight ^ 2 * variance * energy, ...
                            'meangain', p.sign * p.weight * mu * dc);
  end
end

function S = predictedspectrum (points, refsos, f)
  ## Sum over the points of count * variance * |H_path(f)|^2.
  S = zeros (size (f));
  for p = points
    if (strcmp (p.node, 'recursion'))
      path = refsos(p.section:end,:);
    else
      path = refsos(p.section + 1:end,:);
    end
    S += p.count * p.variance * p.noisegain / chainenergy (path) * abs (response (path, [], f)) .^ 2;
  end
end

function counts = overflowcounts (q)
  ## Each distinct quantizer counted once, under its first role.
  counts = struct ();
  seen = [];
  for role = {'gain', 'multiplicand', 'product', 'sum', 'output'}
    counts.(role{1}) = 0;
    for k = 1:numel (q)
      quantizer = q(k).(role{1});
      if (! isempty (quantizer) && ! any (seen == quantizer.id))
        seen(end+1) = quantizer.id;
        counts.(role{1}) += noverflows (quantizer);
      end
    end
  end
end

function printsummary (r)
  printf ('SQNR against the ideal filter: %.1f dB at the output', r.sqnr);
  if (numel (r.sectionsqnr) > 1)
    printf ('; after each section: %s dB', strjoin (arrayfun (@(s) sprintf ('%.1f', s), ...
                                                              r.sectionsqnr, 'UniformOutput', false), ', '));
  end
  printf ('\n  the quantized coefficients alone, in double precision: %.1f dB\n', r.coefficientsqnr);
  printf ('output noise (datapath against its coefficients in double): predicted %.1f dB, measured %.1f dB\n', ...
          r.noise.predicteddb, r.noise.measureddb);
  overflows = struct2cell (r.overflows);
  if (any ([overflows{:}]))
    printf ('  overflows (gain, multiplicand, product, sum, output): %s: the model does not hold\n', ...
            mat2str ([overflows{:}]));
  end
  printf ('%-8s %-13s %-10s %5s %10s %12s %12s\n', 'section', 'role', 'enters at', 'count', ...
          'step', 'noise gain', 'power (dB)');
  for p = r.points
    printf ('%-8d %-13s %-10s %5d %10s %12.4g %12.1f\n', p.section, p.role, p.node, p.count, ...
            sprintf ('2^%d', log2 (p.step)), p.noisegain, 10 * log10 (p.power));
  end
end

%!shared sos, f, x
%! sos = [0.0675 0.135 0.0675 1 -1.143 0.4128];
%! f = struct ('coefficient', [16 14], 'multiplicand', [16 13], 'product', [24 20], 'sum', [24 20]);
%! n = (0:19999)';
%! x = 0.4 * sin (2*pi*0.0123*n) + 0.4 * sin (2*pi*0.2377*n + 1);

## The SQNR, computed directly: morvik on the quantized coefficients
## against filter on the designed ones.
%!test
%! r = morvikerror (sos, [], x, f, 'Print', false);
%! qc = quantum.quantizer ('fixed', 'round', 'saturate', [16 14]);
%! fx = @(fmt) quantum.quantizer ('fixed', 'round', 'saturate', fmt);
%! sq = quantize (qc, sos);
%! y = morvik (sq(1:3), sq(4:6), x, zeros (3, 1), qc, qc, qc, fx ([16 13]), fx ([24 20]), fx ([24 20]));
%! ideal = filter (sos(1:3), sos(4:6), x);
%! assert (r.output, y);
%! assert (r.sqnr, 10 * log10 (sum (ideal .^ 2) / sum ((y - ideal) .^ 2)));
%! assert (r.coefficientsqnr, 10 * log10 (sum (ideal .^ 2) / sum ((filter (sq(1:3), sq(4:6), x) - ideal) .^ 2)));

## A cascade with a gain: the signal after every section is morviksos's on
## the sections so far, bit for bit.
%!test
%! sos2 = [1 2 1 1 -1.2 0.5; 1 2 1 1 -1.5 0.75];
%! f2 = struct ('coefficient', [16 14], 'multiplicand', [18 13], 'product', [32 26], ...
%!              'sum', [32 26], 'output', [18 13], 'gain', [18 16], 'gaincoefficient', [16 20]);
%! r = morvikerror (sos2, 0.0244, x, f2, 'Print', false);
%! fx = @(fmt) quantum.quantizer ('fixed', 'round', 'saturate', fmt);
%! qc = fx ([16 14]);
%! gq = quantize (fx ([16 20]), 0.0244);
%! for k = 1:2
%!   y = morviksos (quantize (qc, sos2(1:k,:)), gq, x, zeros (3, k), qc, qc, qc, fx ([18 13]), ...
%!                  fx ([32 26]), fx ([32 26]), fx ([18 13]), fx ([18 16]));
%!   assert (num2hex (r.sections(:,k)), num2hex (y));
%! end
%! assert (r.coefficients.g, gq);
%! assert (r.overflows, struct ('gain', 0, 'multiplicand', 0, 'product', 0, 'sum', 0, 'output', 0));
%! ## Formats of its own for section 2 (its gain roles unused).
%! f2b = f2;  f2b.multiplicand = [14 9];
%! r = morvikerror (sos2, 0.0244, x, [f2, f2b], 'Print', false);
%! u = morviksos (quantize (qc, sos2(1,:)), gq, x, zeros (3, 1), qc, qc, qc, fx ([18 13]), ...
%!                fx ([32 26]), fx ([32 26]), fx ([18 13]), fx ([18 16]));
%! u = morviksos (quantize (qc, sos2(2,:)), u, zeros (3, 1), qc, qc, qc, fx ([14 9]), ...
%!                fx ([32 26]), fx ([32 26]), fx ([18 13]));
%! assert (num2hex (r.output), num2hex (u));

## The noise model on a biquad where it holds (a busy two-tone input, no
## overflow): for round to nearest the predicted output noise power is
## within 1 dB of the measured; with floor, whose mean error carries
## through the DC gain, too.
%!test
%! for mode = {'round', 'convergent', 'floor'}
%!   r = morvikerror (sos, [], x, f, 'RoundMode', mode{1}, 'Print', false);
%!   assert (r.noise.holds);
%!   assert (abs (r.noise.predicteddb - r.noise.measureddb) < 1, '%s: %.2f against %.2f dB', ...
%!           mode{1}, r.noise.predicteddb, r.noise.measureddb);
%! end
%! assert (abs (r.noise.predictedmean / r.noise.measuredmean - 1) < 0.05);

## Noise gains against the impulse-response energy computed other ways: the
## closed form of an all-pole biquad, sum h^2 = (1 + a2) / ((1 - a2) ((1 +
## a2)^2 - a1^2)); the Lyapunov equation of a biquad's state space; and
## Parseval over a dense grid for the paths of a cascade.
%!test
%! f3 = f;  f3.sum = [24 22];
%! r = morvikerror ([1 0 0 1 -1.143 0.4128], [], x, f3, 'Print', false);
%! a1 = r.coefficients.sos(5);  a2 = r.coefficients.sos(6);
%! allpole = (1 + a2) / ((1 - a2) * ((1 + a2) ^ 2 - a1 ^ 2));
%! recursion = r.points(strcmp ({r.points.node}, 'recursion'));
%! assert ([recursion.noisegain], repmat (allpole, size (recursion)), 1e-12 * allpole);
%!
%! r = morvikerror (sos, [], x, f3, 'Print', false);
%! sq = r.coefficients.sos;
%! A = [-sq(5) -sq(6); 1 0];  B = [1; 0];  C = [sq(2) - sq(1)*sq(5), sq(3) - sq(1)*sq(6)];
%! P = reshape ((eye (4) - kron (A, A)) \ reshape (B * B', [], 1), 2, 2);
%! lyapunov = C * P * C' + sq(1) ^ 2;
%! recursion = r.points(strcmp ({r.points.node}, 'recursion'));
%! output = r.points(strcmp ({r.points.node}, 'output'));
%! assert ([recursion.noisegain], repmat (lyapunov, size (recursion)), 1e-12 * lyapunov);
%! assert ([output.noisegain], ones (size (output)));
%!
%! f4 = f3;  f4.output = [16 12];
%! r = morvikerror ([sos; 1 2 1 1 -1.5 0.75], [], x / 8, f4, 'Print', false);
%! sq = r.coefficients.sos;
%! H = @(k) fft (sq(k,1:3), 2^16) ./ fft (sq(k,4:6), 2^16);
%! parseval = @(h) mean (abs (h) .^ 2);
%! expected = {parseval(H(1) .* H(2)), parseval(H(2)), parseval(H(2)), 1};
%! nodes = {1, 'recursion'; 1, 'output'; 2, 'recursion'; 2, 'output'};
%! for j = 1:rows (nodes)
%!   at = r.points([r.points.section] == nodes{j,1} & strcmp ({r.points.node}, nodes{j,2}));
%!   assert (! isempty (at));
%!   assert ([at.noisegain], repmat (expected{j}, size (at)), 1e-12 * expected{j});
%! end

## Which roundings are points: a product by a power-of-two coefficient and
## a sum of values on its own grid round nothing.
%!test
%! xq = round (x * 2^13) / 2^15;
%! f5 = f;  f5.coefficient = [16 13];   # holds b = [1 2 1] exactly
%! r = morvikerror ([1 2 1 1 -1.2 0.5], [], xq, f5, 'Print', false);
%! assert (r.coefficients.sos([1:4 6]), [1 2 1 1 0.5]);
%! assert ({r.points.role}, {'multiplicand', 'product'});
%! assert ({r.points.node}, {'recursion', 'recursion'});
%! assert ([r.points.step], [2^-13 2^-20]);
%! assert ([r.points.grid], [2^-20 2^-25]);   # a(2) = -9830 * 2^-13

%!error <a format set needs the role sum> morvikerror (sos, [], x, rmfield (f, 'sum'))
%!error <needs the role gain> morvikerror (sos, 0.5, x, f)
%!error <X must be a real, finite, non-empty double column> morvikerror (sos, [], x', f)

%!demo
%! % A 4th-order low-pass with 16-bit multiplicands and outputs: the
%! % summary, and the picture in a temporary file.
%! sos = [1 2 1 1 -1.2 0.5; 1 2 1 1 -1.5 0.75];
%! f = struct ('coefficient', [16 13], 'multiplicand', [16 12], 'product', [32 26], ...
%!             'sum', [32 26], 'output', [16 12], 'gain', [16 14], 'gaincoefficient', [16 20]);
%! n = (0:19999)';
%! x = 0.45 * sin (2*pi*0.0123*n) + 0.45 * sin (2*pi*0.2377*n);
%! png = [tempname() '.png'];
%! r = morvikerror (sos, 0.0244, x, f, 'Plot', png);
%! printf ('picture: %s\n', png);
