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
## @deftypefnx {} {@var{files} =} morviksosverilog (@var{c}, @var{x}, @var{qx}, @var{name}, @var{folder})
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
## @code{quantum.unitquantizer}), of any word length: the bench's vectors
## are the exact codes of @code{morviksos}'s cascade, whose interstage
## values never pass through a double.
##
## Or the cascade is a @code{morvikcascade} object @var{c}, each section
## with its own coefficients and formats: the circuit follows it section
## by section, with its scale values (each product exact, rounded by its
## own quantizer, before section k or after the last) and the output
## quantizer of each section boundary that has one (a section without
## one passes its sum on as it is). The sections may be of any order.
## The object is left as it is (its states and its quantizers' counts):
## the vectors come from a fresh copy that starts from zero states.
## Everything below applies to it, with each section's own quantizers in
## place of @var{qcoef} @dots{} @var{qsum} and @var{qout}, and the scale
## values in place of @var{g}.
##
## One module per section, @var{name}_s1, @var{name}_s2, @dots{}, each the
## circuit @code{morvikverilog} writes for @code{b = @var{sos}(k,1:3)},
## @code{a = @var{sos}(k,4:6)} (its input in the format of @var{qgain} or
## @var{qx} for the first section, of @var{qout} for the others), and a top
## module @var{name} with the exact gain product rounded by @var{qgain} and
## each section's output rounded by @var{qout}. The top module has the
## ports of a section, with @code{y} in the format of @var{qout} (for an
## object: of the last scale value's quantizer, else the last output
## quantizer, else the last section's sum quantizer), and the flags
## @code{ovf_mult}, @code{ovf_prod}, @code{ovf_sum} (any section),
## @code{ovf_out} (any section output; for an object, where one is
## rounded) and, with a gain, @code{ovf_gain} (any scale value's product).
## The top module's signals @code{gain} (before the first section) and
## @code{gain<k>} (before section k, or after the last for k = L+1) hold
## the rounded products.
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
## bit 0) and @file{@var{name}_idle.hex}, one code per line in as many
## hexadecimal digits as its word takes, exact at any width; the bench
## checks as @code{morvikverilog}'s does. @var{y} is the model's output as
## doubles. @var{counts} holds morviksos's overflows per sample and role
## over all sections, one column per flag; a flag is expected high exactly
## when its count is not zero. The quantizers passed in are left as they
## are. Run the bench with @code{morviksim}.
##
## @example
## @group
## ## Two biquads with their own sum formats, the second's output left
## ## unrounded, and a scale value after the last section:
## qs = @{quantum.quantizer('fixed', [64 56]), quantum.quantizer('fixed', [80 70])@};
## c = morvikcascade (sos, qc, qc, qc, qm, qs, qs, @{qo, []@}, ...
##                    'ScaleValues', [NaN NaN 0.5], 'ScaleQuantizers', qo);
## morviksosverilog (c, x, qx, 'casc', 'rtl');
## r = morviksim ('rtl', 'casc')
## @end group
## @end example
## @seealso{morviksos, morvikcascade, morvikverilog, morviksim}
## @end deftypefn

function [files, y, counts] = morviksosverilog (sos, varargin)
  fn = 'morviksosverilog';
  if (nargin >= 1 && isobject (sos))
    ## morviksosverilog (c, x, qx, name, folder, ...)
    if (nargin < 5)
      print_usage ();
    endif
    layout = objectlayout (fn, sos, 'morvikcascade', 'C');
    [x, qx, name, folder] = varargin{1:4};
    rest = varargin(5:end);
    checkquantizer (fn, 'QX', qx);
    model = 'morvikcascade';
  else
    [layout, x, qx, name, folder, rest] = sosarguments (fn, sos, varargin);
    model = 'morviksos';
  endif
  opts = rtloptions (fn, rest, struct ('CoefficientsAsGiven', false, 'RegisterOutput', false, ...
                                       'PipelineSections', false, 'CoefficientPorts', false, ...
                                       'Language', 'verilog'), ...
                     struct ('Language', {{'verilog', 'vhdl'}}));
  L = numel (layout.sections);
  ## How a message names coefficient j of b or a (what) of section k.
  if (strcmp (model, 'morviksos'))
    where = @(k, what, j) sprintf ('SOS(%d,%d)', k, j + 3 * (what == 'a'));
  elseif (L == 1)
    where = @(k, what, j) sprintf ('%s(%d)', upper (what), j);
  else
    where = @(k, what, j) sprintf ('%s(%d) of section %d', upper (what), j, k);
  endif
  cfmts = cell (1, L);
  for k = 1:L
    s = layout.sections(k);
    checkrealdata (fn, 'B', s.b, false);
    checkrealdata (fn, 'A', s.a, false);
    checkunitlead (fn, where (k, 'a', 1), s.a(1), s.quantizers{1});
    cfmts{k} = coefficientformat (fn, s.quantizers{1}, opts);
    if (! opts.CoefficientsAsGiven)
      names = [arrayfun(@(j) where (k, 'b', j), 1:numel (s.b), 'UniformOutput', false), ...
               arrayfun(@(j) where (k, 'a', j), 2:numel (s.a), 'UniformOutput', false)];
      checkcoefgrid (fn, ifelse (strcmp (model, 'morviksos'), 'sos', 'the coefficients'), ...
                     [s.b(:); s.a(2:end)(:)], names, s.quantizers{1});
    endif
  endfor
  checkinputsamples (fn, x);
  emitter = rtlemitter (opts.Language);
  checkrtlname (fn, name);
  checkcharvector (fn, 'FOLDER', folder);
  fx = rtlformat (qx, 'input');
  xhex = num2hex (qx, x(:));

  ## The circuit: per section its own formats, the scale values and the
  ## section outputs' rounding where the layout has them.
  ## A format refused in a cascade object's section or scale value is named
  ## by it; morviksos's arguments are one set for all.
  sections = cell (1, L);
  comments = cell (1, L + 1);
  scales = cell (1, L + 1);
  outs = cell (1, L);
  u = fx;
  for k = 1:L + 1
    if (! isnan (layout.g(k)))
      fg = named (fn, model, 'scale value', k, @() rtlformat (layout.qg{k}, 'gain'));  fg.flag = 'ovf_gain';
      scales{k} = struct ('g', layout.g(k), 'fmt', fg);
      u = fg;
    endif
    if (k > L)
      break;
    endif
    s = layout.sections(k);
    [fm, fp, fs] = named (fn, model, ifelse (L > 1, 'section', ''), k, @() roleformats (s.quantizers{4:6}));
    sections{k} = df2datapath (sprintf ('%s_s%d', name, k), s.b(:), s.a(:), u, fm, fp, fs, false, cfmts{k});
    sections{k}.flags = {'ovf_mult', 'ovf_prod', 'ovf_sum'};
    comments{k} = [{sprintf('Section %d of %d of the cascade %s, generated by morviksosverilog.', k, L, name)}, ...
                   coefficientlines('b', s.b), coefficientlines('a', s.a), ...
                   coefficientportline(cfmts{k}), ...
                   formatlines({'x', 'multiplicands', 'products', 'sums, states and y'}, {u, fm, fp, fs})];
    u = fs;
    if (! isempty (s.output))
      outs{k} = named (fn, model, ifelse (L > 1, 'section', ''), k, @() rtlformat (s.output, 'output'));
      outs{k}.flag = 'ovf_out';
      u = outs{k};
    endif
  endfor
  [y, yhex, counts] = modelvectors (layout, x, true);

  top = sosdatapath (name, sections, fx, scales, outs, opts.PipelineSections, opts.RegisterOutput);
  secondOrder = all (arrayfun (@(s) numel (s.b) <= 3 && numel (s.a) <= 3, layout.sections));
  comments{end} = [{sprintf('Cascade of %d %s, generated by morviksosverilog: bit for', L, ...
                            ifelse (secondOrder, 'second-order sections', 'direct-form II sections')), ...
                    sprintf('bit the datapath of %s. One sample per clock, fully parallel; each', model), ...
                    sprintf('section''s recursion takes one cycle%s.', ...
                            ifelse (opts.PipelineSections && L > 1, ', with a register between sections', '')), ...
                    latencyline(top.latency)}, ...
                   formatcomment(fx, scales, outs)];
  files = writertl (emitter, folder, top, [sections, {top}], comments, xhex, yhex, counts > 0);
endfunction

function [layout, x, qx, name, folder, rest] = sosarguments (fn, sos, args)
  ## The layout of morviksos's arguments: one set of quantizers for every
  ## section, the same output quantizer after each, a gain before the
  ## first where there is one.
  ## With a gain the argument after SOS is G and the one after X is QX;
  ## without, the one after SOS is X and the next QX.
  if (numel (args) >= 13 && ! isa (args{2}, 'quantum.quantizer'))
    g = args{1};
    q = args(2:11);
    rest = args(12:end);
    checkrealdata (fn, 'G', g, false);
    if (! isscalar (g))
      error ('morviksosverilog: G must be a real scalar');
    endif
  elseif (numel (args) >= 11)
    g = [];
    q = args(1:9);
    rest = args(10:end);
  else
    print_usage ();
  endif
  [x, qx] = q{1:2};
  name = rest{1};
  folder = rest{2};
  rest = rest(3:end);
  if (! (isa (sos, 'double') && isreal (sos) && columns (sos) == 6 && rows (sos) >= 1 && all (isfinite (sos(:)))))
    error ('morviksosverilog: SOS must be a real L-by-6 matrix [b0 b1 b2 a0 a1 a2] of finite values');
  endif
  names = {'QX', 'QCOEF', 'QAUX1', 'QAUX2', 'QMULT', 'QPROD', 'QSUM', 'QOUT', 'QGAIN'};
  for k = 1:numel (q) - 1
    checkquantizer (fn, names{k}, q{k + 1});
  endfor
  sections = struct ('b', num2cell (sos(:, 1:3), 2)', 'a', num2cell (sos(:, 4:6), 2)', ...
                     'quantizers', {q(3:8)}, 'output', q(9));
  layout = filterlayout (sections, g, q(10:end));
endfunction

function varargout = named (fn, model, what, k, f)
  ## The outputs of f (); an error it raises names what k of a cascade
  ## object first ("morviksosverilog: section 2: ..."), unless what is empty.
  try
    [varargout{1:max (1, nargout)}] = f ();
  catch err
    if (strcmp (model, 'morviksos') || isempty (what))
      rethrow (err);
    endif
    rethrow (struct ('message', sprintf ('%s: %s %d: %s', fn, what, k, err.message), ...
                     'identifier', err.identifier, 'stack', err.stack));
  end_try_catch
endfunction

function lines = formatcomment (fx, scales, outs)
  ## The top module's header lines on its formats: the input's, the
  ## section outputs' and the scale values and their products'.
  L = numel (outs);
  gains = find (! cellfun (@isempty, scales));
  if (all (! cellfun (@isempty, outs)) && all (cellfun (@(f) isequal (f, outs{1}), outs)) && all (gains == 1))
    lines = formatlines ({'x', 'section outputs and y'}, {fx, outs{1}});
    if (! isempty (gains))
      lines(end + 1:end + 2) = [{sprintf('g = %.17g', scales{1}.g)}, formatlines({'g*x'}, {scales{1}.fmt})];
    endif
    return;
  endif
  lines = formatlines ({'x'}, {fx});
  for k = 1:L + 1
    if (! isempty (scales{k}))
      lines{end + 1} = sprintf ('g%d = %.17g, %s', k, scales{k}.g, ...
                                ifelse (k > L, 'after the last section', sprintf ('before section %d', k)));
      lines(end + 1) = formatlines ({sprintf('g%d products', k)}, {scales{k}.fmt});
    endif
    if (k <= L && ! isempty (outs{k}))
      lines(end + 1) = formatlines ({sprintf('section %d output', k)}, {outs{k}});
    endif
  endfor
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

%!test
%! ## A cascade object with 64- and 80-bit sums: the vectors are its exact
%! ## codes, and the bench passes where Icarus Verilog is installed.
%! fixed = @(format) quantum.quantizer ('fixed', 'round', 'saturate', format);
%! qx = fixed ([12 11]);  qc = fixed ([16 14]);
%! qs = {fixed([64 56]), fixed([80 70])};
%! sos = [0.25 0.5 0.25 1 -0.5 0.25; 0.5 0 -0.5 1 0 0.25];
%! c = morvikcascade (sos, qc, qc, qc, qs, qs, qs, {fixed([60 52]), []}, ...
%!                    'ScaleValues', [0.75 NaN 0.625], 'ScaleQuantizers', fixed ([70 62]));
%! x = quantize (qx, 0.9 * sin ((0:19)' / 2));
%! folder = tempname ();
%! unwind_protect
%!   [files, y] = morviksosverilog (c, x, qx, 'casc', folder);
%!   codes = strsplit (strtrim (fileread (fullfile (folder, 'casc_y.hex'))), "\n");
%!   assert (codes', cellstr (filter (c, x, 'OutputCodes', 'hex')));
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
