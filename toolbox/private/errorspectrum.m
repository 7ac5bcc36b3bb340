## [f, psd] = errorspectrum (e, segment): the power spectral density of the
## column e at the frequencies f = 0 ... 0.5 (cycles per sample), averaged
## over Hann-windowed segments of segment samples overlapping by half. The
## density is two-sided and normalised to the sampling rate: its mean over
## all segment bins (from -0.5 to 0.5) is the mean square of e.
function [f, psd] = errorspectrum (e, segment)
  segment = min (segment, numel (e));
  window = 0.5 - 0.5 * cos (2 * pi * (0:segment - 1)' / segment);
  hop = max (1, floor (segment / 2));
  starts = 1:hop:numel (e) - segment + 1;
  total = zeros (segment, 1);
  for s = starts
    total += abs (fft (e(s:s + segment - 1) .* window)) .^ 2;
  end
  psd = total / (numel (starts) * sum (window .^ 2));
  bins = floor (segment / 2) + 1;
  psd = psd(1:bins);
  f = (0:bins - 1)' / segment;
end
