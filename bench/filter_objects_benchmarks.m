% filter_objects_benchmarks: the filter objects against Octave's filter on
% the same frames, in the same run.
%
%   octave-cli --eval "addpath('<build>/octave'); run('<source>/bench/filter_objects_benchmarks.m')"
%
% 1. A biquad (16-bit coefficients and multiplicands, 32-bit products,
%    40-bit sums) on 64-sample frames: time per call of filter (s, frame)
%    and of f (frame), f = stepper (s), against filter (b, a, frame, zi)
%    with zf fed back, and morvik with zf fed back.
% 2. Four such sections, each with its own quantizers and an output
%    quantizer: filter (c, frame) and the stepper's call against filter on
%    one biquad, and morviksos per call.
% 3. 10^6-sample calls: the cascade against the sum of its sections' morvik
%    calls (and with quantize (qout, ...) after each, the whole chain), and
%    the peak memory per sample of the cascade's call against one morvik
%    call's (the process's peak resident size, reset before each call
%    through /proc/self/clear_refs).
% Times of short calls are the best of repeated direct calls in a loop (µs
% per call); times of long calls the best of three.

round16 = @(f) quantum.quantizer ('fixed', 'round', 'saturate', [16 f]);
qc = round16 (14);
qm = round16 (15);
qp = quantum.quantizer ('fixed', 'round', 'saturate', [32 30]);
qs = quantum.quantizer ('fixed', 'round', 'saturate', [40 30]);
w0 = 2*pi*0.1;  alpha = sin (w0) / sqrt (2);
b = quantize (qc, [(1-cos(w0))/2, 1-cos(w0), (1-cos(w0))/2] / (1+alpha));
a = quantize (qc, [1+alpha, -2*cos(w0), 1-alpha] / (1+alpha));
rand ('state', 1);
frames = 200;
x = quantize (qm, 0.5 * (2 * rand (64, frames) - 1));

function t = bestPerCall (f, frames, rounds)
  % The best of `rounds` passes over the frames, per call, in µs.
  t = Inf;
  for r = 1:rounds
    tic;
    for k = 1:frames
      f (k);
    end
    t = min (t, toc / frames * 1e6);
  end
end

rounds = 5;
zi = zeros (2, 1);
tFilter = bestPerCall (@(k) filter (b, a, x(:,k), zi), frames, rounds);
zm = zeros (3, 1);
tMorvik = bestPerCall (@(k) morvik (b, a, x(:,k), zm, qc, qc, qc, qm, qp, qs), frames, rounds);
s = morviksection (b, a, qc, qc, qc, qm, qp, qs);
tSection = bestPerCall (@(k) filter (s, x(:,k)), frames, rounds);
fs = stepper (s);
tStepper = bestPerCall (@(k) fs (x(:,k)), frames, rounds);
printf ('biquad, 64-sample frames (µs per call)\n');
printf ('  filter            %8.1f\n', tFilter);
printf ('  morvik            %8.1f   %5.2fx filter\n', tMorvik, tMorvik / tFilter);
printf ('  morviksection     %8.1f   %5.2fx filter   (filter (s, x))\n', tSection, tSection / tFilter);
printf ('  stepper           %8.1f   %5.2fx filter   (f = stepper (s); f (x))\n', tStepper, tStepper / tFilter);

L = 4;
sos = repmat ([b a], L, 1);
sets = cell (1, 6);
for j = 1:6
  sets{j} = {};
end
qout = {};
for k = 1:L
  sets{1}{k} = round16 (14);
  sets{2}{k} = sets{1}{k};
  sets{3}{k} = sets{1}{k};
  sets{4}{k} = round16 (15);
  sets{5}{k} = quantum.quantizer ('fixed', 'round', 'saturate', [32 30]);
  sets{6}{k} = quantum.quantizer ('fixed', 'round', 'saturate', [40 30]);
  qout{k} = round16 (15);
end
c = morvikcascade (sos, sets{:}, qout);
tCascade = bestPerCall (@(k) filter (c, x(:,k)), frames, rounds);
fc = stepper (c);
tCascadeStepper = bestPerCall (@(k) fc (x(:,k)), frames, rounds);
z4 = zeros (3, L);
tSos = bestPerCall (@(k) morviksos (sos, x(:,k), z4, qc, qc, qc, qm, qp, qs, qm), 50, 3);
printf ('4-section cascade, 64-sample frames (µs per call)\n');
printf ('  morvikcascade     %8.1f   %5.2fx filter on one biquad   (filter (c, x))\n', tCascade, tCascade / tFilter);
printf ('  stepper           %8.1f   %5.2fx filter on one biquad   (f = stepper (c); f (x))\n', ...
        tCascadeStepper, tCascadeStepper / tFilter);
printf ('  morviksos         %8.1f   %5.2fx filter on one biquad\n', tSos, tSos / tFilter);

n = 1e6;
xl = quantize (qm, 0.5 * (2 * rand (n, 1) - 1));
reset (c);
filter (c, xl(1:100));
tLong = Inf;
tSections = Inf;
tChain = Inf;
for r = 1:3
  reset (c);
  tic; yc = filter (c, xl); tLong = min (tLong, toc);
  tic;
  u = xl;
  for k = 1:L
    u = morvik (b, a, u, zm, sets{1}{k}, sets{2}{k}, sets{3}{k}, sets{4}{k}, sets{5}{k}, sets{6}{k});
  end
  tSections = min (tSections, toc);
  tic;
  u = xl;
  for k = 1:L
    u = quantize (qout{k}, morvik (b, a, u, zm, sets{1}{k}, sets{2}{k}, sets{3}{k}, sets{4}{k}, ...
                                   sets{5}{k}, sets{6}{k}));
  end
  tChain = min (tChain, toc);
end
assert (isequal (u, yc));
printf ('4-section cascade, one call of 10^6 samples (s)\n');
printf ('  morvikcascade     %8.3f   %5.2fx its sections'' morvik calls (%.3f s), %5.2fx the chain with quantize (%.3f s)\n', ...
        tLong, tLong / tSections, tSections, tLong / tChain, tChain);
clear yc u;
mCascade = freshCallPeak ('cascade', n);
mMorvik = freshCallPeak ('morvik', n);
printf ('  peak memory per sample: cascade %.1f bytes, one morvik call %.1f bytes (%.2fx)\n', ...
        mCascade, mMorvik, mCascade / mMorvik);
