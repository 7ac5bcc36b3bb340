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
## @deftypefn  {} {@var{files} =} morviksosverilog (@var{sos}, @var{g}, @var{x}, @var{qx}, @var{qcoef}, @var{qaux1}, @var{qaux2}, @var{qmult}, @var{qprod}, @var{qsum}, @var{qout}, @var{qgain}, @var{name}, @var{folder})
## @deftypefnx {} {@var{files} =} morviksosverilog (@var{sos}, @var{x}, @var{qx}, @var{qcoef}, @var{qaux1}, @var{qaux2}, @var{qmult}, @var{qprod}, @var{qsum}, @var{qout}, @var{name}, @var{folder})
## @deftypefnx {} {@var{files} =} morviksosverilog (@dots{}, @var{option}, @var{value}, @dots{})
## @deftypefnx {} {[@var{files}, @var{y}, @var{counts}] =} morviksosverilog (@dots{})
## Write Verilog-2001 (or VHDL-2008) for the cascade of second-order sections that
## @code{morviksos} models, and a self-checking test bench that runs @var{x}
## through it.
##
## The arguments are those of @code{morviksos} without the initial states
## (the hardware starts from zero states after reset), with @var{qx}, the
## fixed or ufixed format of the input samples, after @var{x}, and the
## module name and output folder last, then the options. Every section
## must have a leading denominator coefficient @code{@var{sos}(k,4)} equal
## to 1 or strictly within twice @code{eps (@var{qcoef})} of 1: the
## hardware normalises it to 1 and divides by nothing. The other
## coefficients must be values of the format of @var{qcoef}, unless option
## @code{'CoefficientsAsGiven'} is true; @var{x} and @var{name} are taken
## as by @code{morvikverilog}. @var{qmult}, @var{qprod}, @var{qsum}, @var{qout} and
## @var{qgain} must be fixed or ufixed @code{quantum.quantizer} objects (not
## @code{quantum.unitquantizer}). The formats of @var{qsum}, @var{qout} and
## @var{qgain} may have at most 53 bits: @code{morviksos} passes each
## section's output and the rounded gain product through a double, so a
## wider one would give the bench double-rounded values to expect; such
## designs are refused until the model gives exact codes.
##
## One module per section, @var{name}_s1, @var{name}_s2, @dots{}, each the
## circuit @code{morvikverilog} writes for @code{b = @var{sos}(k,1:3)},
## @code{a = @var{sos}(k,4:6)} (its input in the format of @var{qgain} or
## @var{qx} for the first section, of @var{qout} for the others), and a top
## module @var{name} with the exact gain product rounded by @var{qgain} and
## each section's output rounded by @var{qout}. The top module has the
## ports of a section, with @code{y} in the format of @var{qout}, and the
## flags @code{ovf_mult}, @code{ovf_prod}, @code{ovf_sum} (any section),
## @code{ovf_out} (any section output) and, with a gain, @code{ovf_gain}.
## The whole cascade takes one sample per clock, fully parallel, with no
## resource sharing; real data only. By default it is combinational from
## @code{x} to @code{y} (latency 0). Options: @code{'PipelineSections',
## true} puts a register after each section output but the last, with the
## valid signal and the flags gathered so far, so that each section has a
## clock cycle of its own (@var{L} - 1 cycles more); @code{'RegisterOutput',
## true} puts a register on @code{y}, @code{out_valid} and the flags (one
## cycle more). Each section's recursion stays within one cycle: a register
## inside it would change the arithmetic. The top module's header comment
## states the latency, and the bench checks each sample at exactly that
## many cycles; @code{rst} clears the states and every register.
##
## Option @code{'CoefficientPorts', true} makes each section's
## coefficients (all five, @code{a0} being 1) inputs of the format of
## @var{qcoef}, as for @code{morvikverilog}: the top module's inputs
## @code{s1_b0}, @code{s1_b1}, @code{s1_b2}, @code{s1_a1}, @code{s1_a2},
## @code{s2_b0}, @dots{} feed the sections; the gain stays a constant.
## Option @code{'Language', 'vhdl'} writes VHDL-2008, as for
## @code{morvikverilog}.
##
## Written into @var{folder}: the module files, @file{@var{name}.f} (the
## sources), the bench @file{@var{name}_tb.v} and its vectors
## @file{@var{name}_x.hex}, @file{@var{name}_y.hex},
## @file{@var{name}_flags.hex} (the flags in the order above, the first in
## bit 0) and @file{@var{name}_idle.hex}; the bench checks as
## @code{morvikverilog}'s does. @var{counts} holds morviksos's overflows per sample and role
## over all sections, one column per flag; a flag is expected high exactly
## when its count is not zero. The quantizers passed in are left as they
## are. Run the bench with @code{morviksim}.
## @seealso{morviksos, morvikverilog, morviksim}
## @end deftypefn

function [files, y, counts] = morviksosverilog (sos, varargin)
  fn = 'morviksosverilog';
  ## With a gain the argument after SOS is G and the one after X is QX;
  ## without, the one after SOS is X and the next QX.
  if (numel (varargin) >= 13 && ! isa (varargin{2}, 'quantum.quantizer'))
    g = varargin{1};
    args = varargin(2:11);
    rest = varargin(12:end);
    checkrealdata (fn, 'G', g, false);
    if (! isscalar (g))
      error ('morviksosverilog: G must be a real scalar');
    endif
  elseif (numel (varargin) >= 11)
    g = [];
    args = varargin(1:9);
    rest = varargin(10:end);
  else
    print_usage ();
  endif
  opts = rtloptions (fn, rest(3:end), struct ('CoefficientsAsGiven', false, 'RegisterOutput', false, ...
                                              'PipelineSections', false, 'CoefficientPorts', false, ...
                                              'Language', 'verilog'), ...
                     struct ('Language', {{'verilog', 'vhdl'}}));
  [x, qx, qcoef, qaux1, qaux2, qmult, qprod, qsum, qout] = args{1:9};
  name = rest{1};
  folder = rest{2};
  if (! (isa (sos, 'double') && isreal (sos) && columns (sos) == 6 && rows (sos) >= 1 && all (isfinite (sos(:)))))
    error ('morviksosverilog: SOS must be a real L-by-6 matrix [b0 b1 b2 a0 a1 a2] of finite values');
  endif
  names = {'QX', 'QCOEF', 'QAUX1', 'QAUX2', 'QMULT', 'QPROD', 'QSUM', 'QOUT', 'QGAIN'};
  for k = 1:numel (args) - 1
    checkquantizer (fn, names{k}, args{k + 1});
  endfor
  for k = 1:rows (sos)
    checkunitlead (fn, sprintf ('SOS(%d,4)', k), sos(k, 4), qcoef);
  endfor
  cfmt = coefficientformat (fn, qcoef, opts);
  if (! opts.CoefficientsAsGiven)
    [r, c] = ndgrid (1:rows (sos), [1 2 3 5 6]);
    checkcoefgrid (fn, 'sos', sos(:, [1 2 3 5 6])(:), ...
                   arrayfun (@(i, j) sprintf ('SOS(%d,%d)', i, j), r(:), c(:), 'UniformOutput', false), qcoef);
  endif
  checkinputsamples (fn, x);
  emitter = rtlemitter (opts.Language);
  checkrtlname (fn, name);
  checkcharvector (fn, 'FOLDER', folder);
  fx = rtlformat (qx, 'input');
  [fm, fp, fs] = roleformats (qmult, qprod, qsum);
  fo = rtlformat (qout, 'output');         fo.flag = 'ovf_out';
  checkexactoutput (fn, fs, 'morviksos passes each section''s output through a double');
  checkexactoutput (fn, fo, 'its outputs are the model''s doubles');
  q = struct ('c', qcoef, 'aux1', qaux1, 'aux2', qaux2, 'm', qmult, 'p', qprod, 's', qsum, 'out', qout);
  fg = [];
  first = fx;
  if (! isempty (g))
    q.gain = args{10};
    fg = rtlformat (q.gain, 'gain');  fg.flag = 'ovf_gain';
    checkexactoutput (fn, fg, 'morviksos passes the rounded gain product through a double');
    first = fg;
  endif
  xhex = num2hex (qx, x(:));
  [y, counts] = cascadevectors (sos, g, x(:), q);

  L = rows (sos);
  sections = cell (1, L);
  comments = cell (1, L + 1);
  for k = 1:L
    sections{k} = df2datapath (sprintf ('%s_s%d', name, k), sos(k, 1:3)', sos(k, 4:6)', ...
                               ifelse (k == 1, first, fo), fm, fp, fs, false, cfmt);
    sections{k}.flags = {'ovf_mult', 'ovf_prod', 'ovf_sum'};
    comments{k} = [{sprintf('Section %d of %d of the cascade %s, generated by morviksosverilog.', k, L, name)}, ...
                   coefficientlines('b', sos(k, 1:3)), coefficientlines('a', sos(k, 4:6)), ...
                   coefficientportline(cfmt), ...
                   formatlines({'x', 'multiplicands', 'products', 'sums, states and y'}, ...
                               {sections{k}.xfmt, fm, fp, fs})];
  endfor
  top = sosdatapath (name, g, sections, fx, fg, fo, opts.PipelineSections, opts.RegisterOutput);
  comments{end} = [{sprintf('Cascade of %d second-order sections, generated by morviksosverilog: bit for', L), ...
                    'bit the datapath of morviksos. One sample per clock, fully parallel; each', ...
                    sprintf('section''s recursion takes one cycle%s.', ...
                            ifelse (opts.PipelineSections && L > 1, ', with a register between sections', '')), ...
                    latencyline(top.latency)}, ...
                   formatlines({'x', 'section outputs and y'}, {fx, fo})];
  if (! isempty (g))
    comments{end}(end + 1:end + 2) = [{sprintf('g = %.17g', g)}, formatlines({'g*x'}, {fg})];
  endif
  files = writertl (emitter, folder, top, [sections, {top}], comments, xhex, num2hex (qout, y), counts > 0);
endfunction

%!test
%! ## Two sections and a gain: a module per section and the top one, and
%! ## outputs that are morviksos's bit for bit, with one count per flag; the
%! ## bench passes where Icarus Verilog is installed.
%! qx = quantum.quantizer ('fixed', 'round', 'saturate', [12 11]);
%! qc = quantum.quantizer ('fixed', 'round', 'saturate', [16 14]);
%! qm = quantum.quantizer ('fixed', 'round', 'saturate', [16 13]);
%! qp = quantum.quantizer ('fixed', 'round', 'saturate', [32 28]);
%! qs = quantum.quantizer ('fixed', 'round', 'saturate', [32 24]);
%! qo = quantum.quantizer ('fixed', 'round', 'saturate', [16 12]);
%! qg = quantum.quantizer ('fixed', 'round', 'saturate', [16 13]);
%! sos = [0.25 0.5 0.25 1 -0.5 0.25; 0.5 0 -0.5 1 0 0.25];
%! x = quantize (qx, 0.9 * sin ((0:19)' / 2));
%! folder = tempname ();
%! unwind_protect
%!   [files, y, counts] = morviksosverilog (sos, 0.75, x, qx, qc, qc, qc, qm, qp, qs, qo, qg, 'casc', folder);
%!   [~, names] = cellfun (@fileparts, files, 'UniformOutput', false);
%!   assert (all (ismember ({'casc_s1', 'casc_s2', 'casc', 'casc_tb'}, names)));
%!   expected = morviksos (sos, 0.75, x, zeros (3, 2), qc, qc, qc, qm, qp, qs, qo, qg);
%!   assert (num2hex (y), num2hex (expected));
%!   assert (size (counts), [numel(x), 5]);
%!   if (! isempty (file_in_path (getenv ('PATH'), 'iverilog')))
%!     r = morviksim (folder, 'casc');
%!     assert ([r.pass, r.samples], [true, numel(x)]);
%!   end
%! unwind_protect_cleanup
%!   confirm_recursive_rmdir (false, 'local');
%!   if (exist (folder, 'dir'))
%!     rmdir (folder, 's');
%!   end
%! end_unwind_protect

%!error <morviksosverilog: SOS must be a real L-by-6 matrix> ...
%! morviksosverilog (ones (2, 5), 0, 1, 1, 1, 1, 1, 1, 1, 1, 'casc', tempdir ())

%!demo
%! ## A fourth-order Butterworth low-pass (cut-off 0.05 of the sampling
%! ## rate) as two sections and a gain in a 16/24/40/48-bit datapath,
%! ## written as Verilog with its bench and simulated where Icarus Verilog
%! ## is installed; the files go into a temporary folder, removed at the end.
%! K = tan (pi * 0.05);  sos = zeros (2, 6);  g = 1;
%! for k = 1:2
%!   Q = 1 / (2 * cos ((2*k - 1) * pi / 8));  s = 1 / (1 + K/Q + K^2);
%!   sos(k,:) = [1 2 1 1, 2*(K^2 - 1)*s, (1 - K/Q + K^2)*s];
%!   g *= K^2 * s;
%! end
%! fixed = @(format) quantum.quantizer ('fixed', 'round', 'saturate', format);
%! qc = fixed ([18 15]);  qx = fixed ([16 15]);  qg = fixed ([24 32]);
%! qm = fixed ([24 21]);  qp = fixed ([40 36]);  qs = fixed ([48 36]);  qo = fixed ([24 22]);
%! sosq = quantize (qc, sos);  gq = quantize (fixed ([16 26]), g);
%! n = (0:199)';
%! x = quantize (qx, 0.5 * sin (2*pi*0.01*n) + 0.3 * sin (2*pi*0.2*n));
%! folder = tempname ();
%! [files, y, counts] = morviksosverilog (sosq, gq, x, qx, qc, qc, qc, qm, qp, qs, qo, qg, 'butter4', folder);
%! printf ('wrote %s\n', files{:});
%! printf ('samples with a flag raised (mult prod sum out gain): %s\n', mat2str (sum (counts > 0)));
%! if (isempty (file_in_path (getenv ('PATH'), 'iverilog')))
%!   disp ('iverilog is not on the PATH: the bench is not run');
%! else
%!   r = morviksim (folder, 'butter4');
%!   printf ('simulated %d samples: %d mismatches\n', r.samples, r.mismatches);
%! end
%! confirm_recursive_rmdir (false, 'local');
%! rmdir (folder, 's');
