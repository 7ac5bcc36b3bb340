% Synthesis of the generated RTL with yosys (the VHDL through ghdl --synth):
% every design, in both languages, synthesises to
% gates with no latch, no multiple driver and no other problem that
% `check -assert` finds; the test prints each design's longest
% combinational path (yosys ltp, flip-flops excluded) and its cell count,
% and a register between sections must shorten the path.

%!function row = report (folder, name, what, generate)
%!  % Writes the design in both languages and synthesises each; returns the
%!  % Verilog design's longest path and cell count.
%!  row = zeros (2, 2);
%!  for k = 1:2
%!    language = {'verilog', 'vhdl'}{k};
%!    generate ('Language', language);
%!    [row(k, 1), row(k, 2)] = synthesiseRtl (folder, name, language);
%!    printf ('  %-48s %-7s longest path %4d levels, %6d cells\n', what, language, row(k, 1), row(k, 2));
%!  end
%!  row = row(1, :);
%!endfunction

## The README's biquad and a cascade of four 16-bit sections, each as one
## combinational cycle, with its output registered, and (the cascade) with
## a register between sections too.
%!test
%! folder = tempname ();
%! unwind_protect
%!   qcoef = quantum.quantizer ('fixed', 'round', 'saturate', [16 14]);
%!   qmult = quantum.quantizer ('fixed', 'round', 'saturate', [16 13]);
%!   qprod = quantum.quantizer ('fixed', 'round', 'saturate', [32 30]);
%!   qsum = quantum.quantizer ('fixed', 'round', 'saturate', [40 30]);
%!   w0 = 2 * pi * 0.1;  alpha = sin (w0) / sqrt (2);
%!   b = quantize (qcoef, [(1 - cos(w0)) / 2, 1 - cos(w0), (1 - cos(w0)) / 2] / (1 + alpha));
%!   a = quantize (qcoef, [1 + alpha, -2 * cos(w0), 1 - alpha] / (1 + alpha));
%!   x = quantize (qmult, 0.4 * sin (2 * pi * 0.02 * (0:19)'));
%!   printf ('\n');
%!   biquad = zeros (2, 2);
%!   for registered = [false true]
%!     name = sprintf ('biquad%d', registered);
%!     generate = @(varargin) morvikverilog (b, a, x, qmult, qcoef, qcoef, qcoef, qmult, qprod, qsum, name, folder, ...
%!                                           'RegisterOutput', registered, varargin{:});
%!     biquad(registered + 1, :) = report (folder, name, sprintf ('README biquad, registered %d:', registered), ...
%!                                         generate);
%!   end
%!   q16 = quantum.quantizer ('fixed', 'round', 'saturate', [16 14]);
%!   sos = quantize (q16, [b, a; b, a; 0.5 0.25 0.125 1 -0.5 0.25; 0.25 0.5 0.25 1 0.125 0.0625]);
%!   variants = {false, false; true, false; true, true};
%!   cascade = zeros (rows (variants), 2);
%!   for k = 1:rows (variants)
%!     [registered, pipelined] = variants{k, :};
%!     name = sprintf ('cascade%d', k);
%!     generate = @(varargin) morviksosverilog (sos, 0.5, x, q16, q16, q16, q16, q16, q16, q16, q16, q16, name, ...
%!                                              folder, 'RegisterOutput', registered, ...
%!                                              'PipelineSections', pipelined, varargin{:});
%!     cascade(k, :) = report (folder, name, sprintf ('4 sections of 16 bits, registered %d, pipelined %d:', ...
%!                                                    registered, pipelined), generate);
%!   end
%!   ## A register on the output leaves no path from x to y within a cycle,
%!   ## but the longest path, from a state through the recursion's new state
%!   ## to the register on y, stays; a register between sections leaves one
%!   ## section's path per cycle, about half of four sections' here.
%!   assert (biquad(2, 1) <= biquad(1, 1) && cascade(2, 1) <= cascade(1, 1));
%!   assert (cascade(3, 1) < 0.55 * cascade(1, 1));
%! unwind_protect_cleanup
%!   confirm_recursive_rmdir (false, 'local');
%!   rmdir (folder, 's');
%! end_unwind_protect
