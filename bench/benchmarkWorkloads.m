function w = benchmarkWorkloads ()
  % w = benchmarkWorkloads (): the benchmark's filters, each with its
  % quantizers and the functions that make its data, as a struct array
  % with fields name, b, a, columns (the column counts to run), quantizers
  % (fields c, m, p, s: coefficient, multiplicand, product and sum),
  % input (n, c) (an n-by-c input, drawn with rand) and states (c) (the
  % initial states for c columns). All quantizers round to nearest and
  % saturate.
  %
  %   1 real biquad       16-bit coefficients and multiplicands, 32-bit
  %                       products, 40-bit sums; 1 and 8 columns
  %   2 real 8th order    the same word lengths, with fraction lengths that
  %                       fit its larger coefficients and gain; 1 and 8
  %                       columns
  %   3-6 complex biquads the biquad's formats in the four complex cases
  %                       AllComplex, ComplexCoefficients, ComplexInput and
  %                       ComplexStates; 1 column
  %   7-12 the reference biquad, b = [1/16 1/8 1/16], a = [1 -1.25 0.5],
  %                       on x = 0.5 sin(0.01 n) + 0.25 sin(0.37 n); 1 column:
  %     7                 16-bit multiplicands, 32-bit products, 40-bit sums
  %     8, 9              16-bit multiplicands, float [24 8] or single
  %                       products and sums
  %     10-15             every quantizer 64, 80, 100, 120, 128 or 200 bits
  %                       wide
  %  16 real 16th order   poles at radii 0.9 and 0.8, a 17-tap average,
  %                       16-bit multiplicands, 32-bit products, 40-bit
  %                       sums; 1 and 8 columns
  round16 = @(f) quantum.quantizer ('fixed', 'round', 'saturate', [16 f]);
  biquadQuantizers = struct ('c', round16 (14), 'm', round16 (15), ...
                             'p', quantum.quantizer ('fixed', 'round', 'saturate', [32 30]), ...
                             's', quantum.quantizer ('fixed', 'round', 'saturate', [40 30]));
  qc = biquadQuantizers.c;

  ## A low-pass biquad at a tenth of the sampling rate.
  w0 = 2*pi*0.1;  alpha = sin (w0) / sqrt (2);
  b = [(1-cos(w0))/2, 1-cos(w0), (1-cos(w0))/2] / (1+alpha);
  a = [1+alpha, -2*cos(w0), 1-alpha] / (1+alpha);
  realIn = @(n, c) quantize (biquadQuantizers.m, 0.5 * (2*rand (n, c) - 1));
  complexIn = @(n, c) complex (realIn (n, c), realIn (n, c));
  realStates = @(c) zeros (3, c);
  w(1) = workload ('real biquad', quantize (qc, b), quantize (qc, a), [1 8], ...
                   biquadQuantizers, realIn, realStates);

  ## An 8th-order low-pass: poles at radius 0.9, all zeros at -1, unit gain
  ## at DC. Its denominator coefficients reach about 19, its states about
  ## 40 and its products about 750, so it needs more integer bits.
  poles = 0.9 * exp (1i * pi * [0.1 0.2 0.3 0.4]);
  a8 = real (poly ([poles, conj(poles)]));
  b8 = poly (-ones (1, 8));
  b8 = b8 * sum (a8) / sum (b8);
  eighthQuantizers = struct ( ...
      'c', quantum.quantizer ('fixed', 'round', 'saturate', [24 18]), ...
      'm', quantum.quantizer ('fixed', 'round', 'saturate', [16 9]), ...
      'p', quantum.quantizer ('fixed', 'round', 'saturate', [32 20]), ...
      's', quantum.quantizer ('fixed', 'round', 'saturate', [40 28]));
  w(2) = workload ('real 8th order', quantize (eighthQuantizers.c, b8), ...
                   quantize (eighthQuantizers.c, a8), [1 8], eighthQuantizers, ...
                   realIn, @(c) zeros (9, c));

  ## A complex biquad: two complex poles, a complex numerator. The real
  ## cases with complex data use the real biquad.
  ac = quantize (qc, conv ([1, -0.9*exp(0.3i)], [1, -0.8*exp(0.5i)]));
  bc = quantize (qc, [0.1, 0.2i, 0.1 - 0.05i]);
  complexStates = @(c) complex (zeros (3, c), [0.25; -0.125; 0] * ones (1, c));
  bq = w(1).b;  aq = w(1).a;
  w(3) = workload ('complex biquad, AllComplex', bc, ac, 1, biquadQuantizers, ...
                   complexIn, realStates);
  w(4) = workload ('complex biquad, ComplexCoefficients', bc, ac, 1, biquadQuantizers, ...
                   realIn, realStates);
  w(5) = workload ('complex biquad, ComplexInput', bq, aq, 1, biquadQuantizers, ...
                   complexIn, realStates);
  w(6) = workload ('complex biquad, ComplexStates', bq, aq, 1, biquadQuantizers, ...
                   realIn, complexStates);

  ## The reference biquad. Its states reach about 3, beyond the 16-bit
  ## multiplicand's range, which saturates them (as a datapath built to
  ## these formats would).
  bRef = [1/16 1/8 1/16];  aRef = [1 -1.25 0.5];
  refIn = @(n, c) (0.5 * sin (0.01 * (0:n-1)') + 0.25 * sin (0.37 * (0:n-1)')) * ones (1, c);
  m16 = quantum.quantizer ('fixed', 'round', 'saturate', [16 15]);
  w(7) = workload ('reference biquad, 16/32/40-bit fixed', bRef, aRef, 1, ...
                   setfield (biquadQuantizers, 'm', m16), refIn, realStates);
  floatQuantizers = @(q) struct ('c', qc, 'm', m16, 'p', q (), 's', q ());
  w(8) = workload ('reference biquad, float [24 8] products and sums', bRef, aRef, 1, ...
                   floatQuantizers (@() quantum.quantizer ('float', 'round', [24 8])), ...
                   refIn, realStates);
  w(9) = workload ('reference biquad, single products and sums', bRef, aRef, 1, ...
                   floatQuantizers (@() quantum.quantizer ('single', 'round')), ...
                   refIn, realStates);
  for width = [64 80 100 120 128 200]
    wide = @(f) quantum.quantizer ('fixed', 'round', 'saturate', [width f]);
    w(end + 1) = workload (sprintf ('reference biquad, %d-bit fixed', width), bRef, aRef, 1, ...
                           struct ('c', wide (width - 2), 'm', wide (width - 4), ...
                                   'p', wide (width - 4), 's', wide (width - 4)), ...
                           refIn, realStates);
  end

  ## A 16th-order low-pass: poles at radius 0.9 and 0.8, a 17-tap average.
  poles = exp (1i * pi * (1:8) / 10) .* [0.9 0.9 0.9 0.9 0.8 0.8 0.8 0.8];
  sixteenthQuantizers = struct ( ...
      'c', quantum.quantizer ('fixed', 'round', 'saturate', [24 18]), ...
      'm', quantum.quantizer ('fixed', 'round', 'saturate', [16 13]), ...
      'p', quantum.quantizer ('fixed', 'round', 'saturate', [32 24]), ...
      's', quantum.quantizer ('fixed', 'round', 'saturate', [40 30]));
  a16 = quantize (sixteenthQuantizers.c, real (poly ([poles, conj(poles)])));
  b16 = quantize (sixteenthQuantizers.c, ones (1, 17) * sum (a16) / 17);
  w(end + 1) = workload ('real 16th order', b16, a16, [1 8], sixteenthQuantizers, ...
                         realIn, @(c) zeros (17, c));
end

function w = workload (name, b, a, columns, quantizers, input, states)
  w = struct ('name', name, 'b', b, 'a', a, 'columns', columns, ...
              'quantizers', quantizers, 'input', input, 'states', states);
end
