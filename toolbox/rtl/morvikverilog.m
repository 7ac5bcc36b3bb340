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
## @deftypefn  {} {@var{files} =} morvikverilog (@var{b}, @var{a}, @var{x}, @var{qx}, @var{qcoef}, @var{qaux1}, @var{qaux2}, @var{qmult}, @var{qprod}, @var{qsum}, @var{name}, @var{folder})
## @deftypefnx {} {@var{files} =} morvikverilog (@var{s}, @var{x}, @var{qx}, @var{name}, @var{folder})
## @deftypefnx {} {@var{files} =} morvikverilog (@dots{}, @var{option}, @var{value}, @dots{})
## @deftypefnx {} {[@var{files}, @var{y}, @var{counts}] =} morvikverilog (@dots{})
## Write a Verilog-2001 module (or a VHDL-2008 entity) of the direct-form II section that
## @code{morvik (@var{b}, @var{a}, @var{x}, zi, @var{qcoef}, @var{qaux1},
## @var{qaux2}, @var{qmult}, @var{qprod}, @var{qsum})} models, and a
## self-checking test bench that runs @var{x} through it.
##
## Or the section is a @code{morviksection} object @var{s}: its
## coefficients and its six quantizers take the place of @var{b} @dots{}
## @var{qsum}, and everything below applies to them. The object is left
## as it is (its states and its quantizers' counts): the bench's vectors
## come from a fresh copy that starts from zero states.
##
## @var{b} and @var{a} are the quantized coefficients, real values of the
## format of @var{qcoef} (@code{@var{b} = quantize (@var{qcoef}, @var{b})});
## a coefficient that @var{qcoef} would change is refused, since morvik
## takes it as it is and it would become a constant as wide as its binary
## expansion. Option @code{'CoefficientsAsGiven', true} takes them as they
## are, each a constant on its exact grid. @var{x} is one channel, a
## column vector (morvik takes a row vector as that many channels of one
## sample each, and the circuit filters one). @var{qx} is the format of the
## input samples: a fixed or ufixed quantizer on whose grid every element
## of @var{x} lies.
## @var{qmult}, @var{qprod} and @var{qsum} must be fixed or ufixed
## @code{quantum.quantizer} objects (not @code{quantum.unitquantizer}, whose
## turning of values near 1 into 1 is not a circuit), with any round mode
## and either overflow mode, of any word length; @var{qcoef}, @var{qaux1}
## and @var{qaux2} only play their part in the model.
##
## The circuit computes exactly what morvik computes: each multiplicand
## rounded to the format of @var{qmult} before its product, each product to
## that of @var{qprod}, each partial sum to that of @var{qsum}, the feedback
## terms from the highest order down, then the input, then the feed-forward
## terms from the highest order down, with the round mode's rule (ties
## included) and saturation or wrap in logic. Every product and sum is
## formed in as many bits as it needs, so nothing is lost before a
## quantization; a coefficient far off the formats' grids (such as
## @code{2^-1074}) costs no more logic than the rounding needs. A state is
## rounded to the format of @var{qmult} once for the terms it feeds.
## Hardware normalises @code{@var{a}(1)} to 1: the leading
## coefficient must be 1 or lie strictly within twice
## @code{eps (@var{qcoef})} of 1, where morvik treats it as exactly 1 and
## divides by nothing; any other leading coefficient is refused.
##
## @var{name} must make a design in Verilog and in VHDL alike: a letter,
## then letters, digits and single underscores, not ending in an
## underscore, no keyword of Verilog, SystemVerilog or VHDL-2008 (in any
## case) and no name of a port of the design or its bench.
##
## The design is one sample per clock, fully parallel (one multiplier per
## coefficient), with no resource sharing; real data only. Ports:
## @code{clk}; @code{rst}, synchronous, which clears every state and
## register; @code{in_valid}; @code{x} (the input code, the word length of
## @var{qx}, signed for fixed); @code{out_valid}; @code{y} (the output code
## in the format of @var{qsum}); and @code{ovf_mult}, @code{ovf_prod},
## @code{ovf_sum}, each high when at least one quantization of that role
## overflowed for the sample that @code{y} shows. The states take a sample
## in at the rising edge of @code{clk} while @code{in_valid} is high. Only
## @code{max (numel (@var{b}), numel (@var{a})) - 1} states are stored: the
## last state of morvik is never read.
##
## By default the outputs are combinational (latency 0): they belong to
## the sample on @code{x} while @code{in_valid} is high. With option
## @code{'RegisterOutput', true} a register holds @code{y},
## @code{out_valid} and the flags (latency 1): they show the sample taken
## in at the previous rising edge, and no path runs from @code{x} to
## @code{y} within a cycle. The recursion itself (from the states through
## the feedback terms to the new state) always takes one cycle: a register
## inside it would change the filter's arithmetic. The module's header
## comment states the latency, and the bench checks each sample's output at
## exactly that many cycles.
##
## Option @code{'CoefficientPorts', true} makes the design programmable:
## each coefficient but @code{@var{a}(1)} becomes an input of the format of
## @var{qcoef} (which must then be fixed or ufixed), @code{b0}, @code{b1},
## @dots{}, @code{a1}, @code{a2}, @dots{} (the code of
## @code{@var{b}(k+1)} on @code{b<k>}), after @code{x}; each product is a
## multiplier of two signals, exact in the sum of their widths. The bench
## drives the inputs with the codes of @var{b} and @var{a}, the values the
## model used; a design that reads new coefficients mid-stream computes
## with them from that sample on.
##
## Option @code{'Language', 'vhdl'} writes VHDL-2008 with
## @code{numeric_std} in place of Verilog, from the same circuit plan: the
## same ports (@code{std_logic} and @code{std_logic_vector}), signal names,
## latency and bench checks, and the same vector files. Its files are
## @file{@var{name}.vhd}, the source list @file{@var{name}.vhd.f} and the
## bench @file{@var{name}_tb.vhd}; @code{morviksim} runs it with GHDL.
##
## Each Verilog design file sets @code{`timescale 1ns / 1ps} and
## @code{`default_nettype none} and restores the net type at its end;
## constants are signed decimals and lines keep to 100 characters.
##
## Written into @var{folder} (created if needed): @file{@var{name}.v} (the
## module), @file{@var{name}.f} (the list of design sources),
## @file{@var{name}_tb.v} (the test bench) and the bench's vectors:
## @file{@var{name}_x.hex} (the codes of @var{x}), @file{@var{name}_y.hex}
## (the codes of morvik's output from zero states, exact at any word
## length: they come from a @code{morviksection} of the same arithmetic,
## whose codes out never pass through a double) and
## @file{@var{name}_flags.hex} (per sample the expected flags:
## @code{ovf_mult} in bit 0, @code{ovf_prod} in bit 1, @code{ovf_sum} in
## bit 2)), and its schedule @file{@var{name}_idle.hex} (per sample the
## idle cycles before it). The bench resets the design and presents the
## samples, one per clock but for random idle cycles (with @code{in_valid}
## low and @code{x} changed, which the design must ignore); part way it
## resets the design in mid-stream, which drops the samples in flight, and
## presents every sample again from the first. Just before each rising
## edge it compares @code{out_valid}, @code{y} and the three flags bit for
## bit with the files, each sample at the design's latency, and checks
## that @code{out_valid} is low whenever no sample is due (and while
## @code{rst} is high). It prints every mismatch with its sample number and
## the expected and actual values (@code{y} in decimal) and a summary line,
## @samp{RESULT PASS} or @samp{RESULT FAIL} with the number of mismatches;
## @code{morviksim} runs it, and dumps the signals on request.
##
## Each vector file holds one code per line in hexadecimal digits, as many
## as the word takes, which both benches read into words of that width
## (@code{$readmemh}, @code{hread}), so codes wider than 64 bits are read
## exactly.
##
## @var{files} lists the files written. @var{y} is morvik's output as
## doubles (@file{@var{name}_y.hex} holds its exact codes) and
## @var{counts} its overflows per sample, one column per role
## (multiplicand, product, sum): a flag is expected high exactly when its
## count is not zero. The roles are told apart by filtering one sample at
## a time, the states carried exactly, with quantizers of the same
## settings, one per role; the codes and counts are checked against one
## call on the whole signal. The quantizers passed in are left as they are.
##
## @example
## @group
## q = quantum.quantizer ('fixed', 'round', 'saturate', [16 13]);
## morvikverilog (bq, aq, x, q, qcoef, qcoef, qcoef, q, qprod, qsum, 'lowpass', 'rtl');
## r = morviksim ('rtl', 'lowpass')
## @end group
## @end example
##
## From an object, with a 72-bit accumulator:
## @example
## @group
## qacc = quantum.quantizer ('fixed', 'floor', 'saturate', [72 60]);
## s = morviksection (bq, aq, qcoef, qcoef, qcoef, q, qacc, qacc);
## morvikverilog (s, x, q, 'lowpass72', 'rtl', 'Language', 'vhdl');
## r = morviksim ('rtl', 'lowpass72', 'Language', 'vhdl')
## @end group
## @end example
## @seealso{morvik, morviksim, morviksosverilog}
## @end deftypefn

function [files, y, counts] = morvikverilog (varargin)
  fn = 'morvikverilog';
  if (nargin >= 1 && isobject (varargin{1}))
    ## morvikverilog (s, x, qx, name, folder, ...)
    if (nargin < 5)
      print_usage ();
    endif
    layout = objectlayout (fn, varargin{1}, 'morviksection', 'S');
    [x, qx, name, folder] = varargin{2:5};
    rest = varargin(6:end);
    section = layout.sections;
    b = section.b;
    a = section.a;
    [qcoef, qaux1, qaux2, qmult, qprod, qsum] = section.quantizers{:};
  else
    if (nargin < 12)
      print_usage ();
    endif
    [b, a, x, qx, qcoef, qaux1, qaux2, qmult, qprod, qsum, name, folder] = varargin{1:12};
    rest = varargin(13:end);
    layout = [];
  endif
  opts = rtloptions (fn, rest, struct ('CoefficientsAsGiven', false, 'RegisterOutput', false, ...
                                       'CoefficientPorts', false, 'Language', 'verilog'), ...
                     struct ('Language', {{'verilog', 'vhdl'}}));
  checkrealdata (fn, 'B', b, false);
  checkrealdata (fn, 'A', a, false);
  quantizers = {qx, qcoef, qaux1, qaux2, qmult, qprod, qsum};
  names = {'QX', 'QCOEF', 'QAUX1', 'QAUX2', 'QMULT', 'QPROD', 'QSUM'};
  for k = 1:numel (quantizers)
    checkquantizer (fn, names{k}, quantizers{k});
  endfor
  checkunitlead (fn, 'A(1)', a(1), qcoef);
  cfmt = coefficientformat (fn, qcoef, opts);
  if (! opts.CoefficientsAsGiven)
    checkcoefgrid (fn, 'b', b, arrayfun (@(k) sprintf ('B(%d)', k), 1:numel (b), 'UniformOutput', false), qcoef);
    checkcoefgrid (fn, 'a', a(2:end), arrayfun (@(k) sprintf ('A(%d)', k), 2:numel (a), 'UniformOutput', false), qcoef);
  endif
  checkinputsamples (fn, x);
  emitter = rtlemitter (opts.Language);
  checkrtlname (fn, name);
  checkcharvector (fn, 'FOLDER', folder);
  fx = rtlformat (qx, 'input');
  [fm, fp, fs] = roleformats (qmult, qprod, qsum);
  xhex = num2hex (qx, x(:));

  if (isempty (layout))
    layout = filterlayout (struct ('b', b(:)', 'a', a(:)', 'quantizers', {quantizers(2:end)}, 'output', []), [], {});
  endif
  [y, yhex, counts] = modelvectors (layout, x, false);

  dp = df2datapath (name, b(:), a(:), fx, fm, fp, fs, opts.RegisterOutput, cfmt);
  dp.flags = {'ovf_mult', 'ovf_prod', 'ovf_sum'};
  comment = [{'Direct-form II section, generated by morvikverilog: bit for bit the datapath', ...
              'of morvik. One sample per clock, fully parallel; the recursion takes one cycle.', ...
              latencyline(dp.latency)}, ...
             coefficientlines('b', b), coefficientlines('a', a), coefficientportline(cfmt), ...
             formatlines({'x', 'multiplicands', 'products', 'sums, states and y'}, {fx, fm, fp, fs})];
  files = writertl (emitter, folder, dp, {dp}, {comment}, xhex, yhex, counts > 0);
endfunction

%!test
%! ## A small section: the files written, and outputs that are morvik's bit
%! ## for bit, with overflows counted per role.
%! q = quantum.quantizer ('fixed', 'round', 'saturate', [12 10]);
%! qs = quantum.quantizer ('fixed', 'round', 'saturate', [16 10]);
%! b = [0.25 0.5 0.25];  a = [1 -0.75 0.5];
%! x = quantize (q, 1.9 * sin ((0:23)' / 3));
%! folder = tempname ();
%! unwind_protect
%!   [files, y, counts] = morvikverilog (b, a, x, q, q, q, q, q, qs, qs, 'sect', folder);
%!   [~, names, extensions] = cellfun (@fileparts, files, 'UniformOutput', false);
%!   assert (sort (strcat (names, extensions))', ...
%!           {'sect.f', 'sect.v', 'sect_flags.hex', 'sect_idle.hex', 'sect_tb.v', 'sect_x.hex', 'sect_y.hex'});
%!   assert (all (cellfun (@(f) exist (f, 'file') == 2, files)));
%!   assert (num2hex (y), num2hex (morvik (b, a, x, zeros (3, 1), q, q, q, q, qs, qs)));
%!   assert (size (counts), [numel(x), 3]);
%!   assert (any (counts(:, 1) > 0));   # the [12 10] multiplicands saturate
%! unwind_protect_cleanup
%!   confirm_recursive_rmdir (false, 'local');
%!   if (exist (folder, 'dir'))
%!     rmdir (folder, 's');
%!   end
%! end_unwind_protect

%!error <morvikverilog: QX must be a quantum.quantizer, got a 1-by-1 double> ...
%! morvikverilog (1, 1, 0, 16, 1, 1, 1, 1, 1, 1, 'sect', tempdir ())

%!demo
%! ## A low-pass biquad as Verilog with its self-checking test bench, in a
%! ## 16/32/40-bit datapath, simulated where Icarus Verilog is installed.
%! ## The files go into a temporary folder, removed at the end.
%! qx = quantum.quantizer ('fixed', 'round', 'saturate', [16 15]);
%! qc = quantum.quantizer ('fixed', 'round', 'saturate', [16 14]);
%! qm = quantum.quantizer ('fixed', 'round', 'saturate', [16 13]);
%! qp = quantum.quantizer ('fixed', 'round', 'saturate', [32 28]);
%! qs = quantum.quantizer ('fixed', 'round', 'saturate', [40 28]);
%! b = quantize (qc, [0.0675 0.1349 0.0675]);
%! a = quantize (qc, [1 -1.1430 0.4128]);
%! x = quantize (qx, 0.5 * sin (2 * pi * 0.05 * (0:63)'));
%! folder = tempname ();
%! files = morvikverilog (b, a, x, qx, qc, qc, qc, qm, qp, qs, 'lowpass', folder);
%! printf ('wrote %s\n', files{:});
%! if (isempty (file_in_path (getenv ('PATH'), 'iverilog')))
%!   disp ('iverilog is not on the PATH: the bench is not run');
%! else
%!   r = morviksim (folder, 'lowpass');
%!   printf ('simulated %d samples: %d mismatches\n', r.samples, r.mismatches);
%! end
%! confirm_recursive_rmdir (false, 'local');
%! rmdir (folder, 's');
