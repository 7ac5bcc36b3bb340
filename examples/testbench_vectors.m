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
## @deftypefn {} {} testbench_vectors
## From a fixed-point datapath to the stimulus and expected-response files
## of an HDL test bench, end to end.
##
## Designs a fourth-order Butterworth low-pass as two biquads and an
## overall gain, quantizes the coefficients, runs a test signal through
## @code{morviksos} in a 16/24/40/48-bit datapath, prints the overflow and
## range logs of every quantizer, and writes two files of hex words, one
## word per line as @code{$readmemh} reads them: @file{x.hex}, the 16-bit
## input, and @file{y.hex}, the expected 24-bit output.  A test bench feeds
## the first to the hardware and compares its output with the second, word
## for word.
##
## In Octave, after @code{addpath ("build/octave")}:
##
## @example
## @group
## source ("examples/testbench_vectors.m")                  # shows the files, keeps none
## folder = "tb"; source ("examples/testbench_vectors.m")   # writes them into tb/
## @end group
## @end example
##
## @noindent
## or, from the installed package, after @code{pkg load morvik}:
##
## @example
## source (fullfile (pkg ("list", "morvik")@{1@}.dir, "examples", "testbench_vectors.m"))
## @end example
##
## @noindent
## The files go into the folder named by @code{folder} (made if missing),
## or, if @code{folder} is unset, into a temporary folder that is removed
## again once they are shown.  The script leaves @code{x} (the stimulus)
## and @code{y} (the expected response) and no other variable of its own;
## @code{folder} stays as you set it.
## @end deftypefn

## The design, in double precision: a Butterworth low-pass of order 4
## with cut-off 0.05 of the sampling rate, by the bilinear transform, as
## two biquads [1 2 1 1 a1 a2] and the overall gain g.
K = tan (pi * 0.05);
sos = zeros (2, 6);
g = 1;
for k = 1:2
  Q = 1 / (2 * cos ((2*k - 1) * pi / 8));
  scale = 1 / (1 + K/Q + K^2);
  sos(k,:) = [1 2 1 1 2*(K^2 - 1)*scale (1 - K/Q + K^2)*scale];
  g *= K^2 * scale;
endfor

## The datapath. Coefficients in 18 bits with 15 fraction bits (b1 = 2
## and |a1| < 2 need two integer bits), the gain coefficient in 16 bits
## scaled for its small value; a 16-bit input, 24-bit multiplicands,
## gain products and section outputs, 40-bit products, 48-bit sums; all
## round to nearest and saturate. The section outputs have no integer
## bit: the logs below show what that costs.
fixed = @(format) quantum.quantizer ('fixed', 'round', 'saturate', format);
qcoef = fixed ([18 15]);
qin   = fixed ([16 15]);
qgain = fixed ([24 32]);
qmult = fixed ([24 21]);
qprod = fixed ([40 36]);
qsum  = fixed ([48 36]);
qout  = fixed ([24 23]);
sosq = quantize (qcoef, sos);
gq = quantize (fixed ([16 26]), g);

## The stimulus: a square wave near full scale (whose edges make the
## filter overshoot) with a tone above the cut-off, in the input format.
n = (0:599)';
x = quantize (qin, 0.85 * sign (sin (2*pi*n/200)) + 0.1 * sin (2*pi*0.2*n));

## One channel, so trace mode costs nothing extra: counts(n, k) says how
## often section k's multiplicands, products and sums overflowed at sample n.
[y, history, counts] = morviksos (sosq, gq, x, zeros (3, 2), ...
                                  qcoef, qcoef, qcoef, qmult, qprod, qsum, qout, qgain);

printf ('overflows per section (multiplicands, products, sums): %s\n', ...
        mat2str (sum (counts, 1)));
printf ('\n%-6s %-9s %9s %13s %13s %22s\n', 'stage', 'format', 'overflows', ...
        'smallest', 'largest', 'range of the format');
stages = {'input', qin; 'gain', qgain; 'mult', qmult; 'prod', qprod; ...
          'sum', qsum; 'output', qout};
for k = 1:rows (stages)
  q = stages{k,2};
  printf ('%-6s %-9s %9d %13.6g %13.6g %10.6g .. %.6g\n', stages{k,1}, ...
          mat2str (q.Format), noverflows (q), minlog (q), maxlog (q), range (q));
endfor
## A stage whose logged values come close to its range has no headroom
## left; one far inside it could give up integer bits. Here the filter's
## overshoot at the square wave's edges takes the section outputs past 1.
r = range (qout);
if (maxlog (qout) > r(2) || minlog (qout) < r(1))
  printf ('\nthe section outputs reached [%.4g, %.4g], beyond [%g, %.8g]: %d saturated;\n', ...
          minlog (qout), maxlog (qout), r, noverflows (qout));
  printf ('one integer bit more, format [24 22], would hold them\n');
endif

## The vectors: the input words and the expected output words, two's
## complement, as many hex digits as the word needs (4 and 6).
keep = exist ('folder', 'var');
if (keep)
  vectors_folder = folder;
  if (! isfolder (vectors_folder))
    mkdir (vectors_folder);
  endif
else
  vectors_folder = tempname ();
  mkdir (vectors_folder);
endif
vectors = {'x.hex', '16-bit stimulus', num2hex(qin, x);
           'y.hex', '24-bit expected response', num2hex(qout, y)};
unwind_protect
  printf ('\n%d words in each file, one per line:\n', rows (x));
  for k = 1:rows (vectors)
    file = fullfile (vectors_folder, vectors{k,1});
    [fid, msg] = fopen (file, 'w');
    if (fid < 0)
      error ('morvik:cannotWrite', 'testbench_vectors: cannot write %s: %s', file, msg);
    endif
    fprintf (fid, '%s\n', cellstr (vectors{k,3}){:});
    fclose (fid);
    words = strsplit (strtrim (fileread (file)), "\n");
    printf ('  %s  %-25s %s ...\n', vectors{k,1}, vectors{k,2}, strjoin (words(1:5), ' '));
  endfor
  if (keep)
    printf ('in %s\n', vectors_folder);
  else
    printf ('(in a temporary folder, now removed: set folder to keep them)\n');
  endif
unwind_protect_cleanup
  if (! keep)
    for k = 1:rows (vectors)
      file = fullfile (vectors_folder, vectors{k,1});
      if (exist (file, 'file'))
        delete (file);
      endif
    endfor
    rmdir (vectors_folder);
  endif
end_unwind_protect

clear K sos g k Q scale fixed qcoef qin qgain qmult qprod qsum qout sosq gq n history ...
      counts stages q r keep vectors_folder vectors file fid msg words ans
