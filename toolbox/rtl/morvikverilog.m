## -*- texinfo -*-
## @deftypefn  {} {@var{files} =} morvikverilog (@var{b}, @var{a}, @var{x}, @var{qx}, @var{qcoef}, @var{qaux1}, @var{qaux2}, @var{qmult}, @var{qprod}, @var{qsum}, @var{name}, @var{folder})
## @deftypefnx {} {[@var{files}, @var{y}, @var{counts}] =} morvikverilog (@dots{})
## Write a Verilog-2001 module of the direct-form II section that
## @code{morvik (@var{b}, @var{a}, @var{x}, zi, @var{qcoef}, @var{qaux1},
## @var{qaux2}, @var{qmult}, @var{qprod}, @var{qsum})} models, and a
## self-checking test bench that runs @var{x} through it.
##
## @var{b} and @var{a} are the quantized coefficients (real; each becomes a
## constant on its exact grid). @var{qx} is the format of the input samples:
## a fixed or ufixed quantizer on whose grid every element of @var{x} lies.
## @var{qmult}, @var{qprod} and @var{qsum} must be fixed or ufixed
## @code{quantum.quantizer} objects (not @code{quantum.unitquantizer}, whose
## turning of values near 1 into 1 is not a circuit), with any round mode
## and either overflow mode, and the format of @var{qsum} of at most 53 bits
## (the expected outputs are morvik's doubles); @var{qcoef}, @var{qaux1} and
## @var{qaux2} only play their part in the model.
##
## The circuit computes exactly what morvik computes: each multiplicand
## rounded to the format of @var{qmult} before its product, each product to
## that of @var{qprod}, each partial sum to that of @var{qsum}, the feedback
## terms from the highest order down, then the input, then the feed-forward
## terms from the highest order down, with the round mode's rule (ties
## included) and saturation or wrap in logic. Every product and sum is
## formed in as many bits as it needs, so nothing is lost before a
## quantization. Hardware normalises @code{@var{a}(1)} to 1: the leading
## coefficient must lie strictly within twice @code{eps (@var{qcoef})} of
## 1, where morvik treats it as exactly 1 and divides by nothing; any
## other leading coefficient is refused.
##
## The design is one sample per clock, fully parallel (one multiplier per
## coefficient), with no pipelining and no resource sharing; real data
## only. Ports: @code{clk}; @code{rst}, synchronous, which clears every
## state; @code{in_valid}; @code{x} (the input code, the word length of
## @var{qx}, signed for fixed); @code{out_valid}; @code{y} (the output code
## in the format of @var{qsum}); and @code{ovf_mult}, @code{ovf_prod},
## @code{ovf_sum}, each high when at least one quantization of that role
## overflowed for the current sample. The outputs are combinational: they
## belong to the sample on @code{x} while @code{in_valid} is high, and the
## states take that sample in at the rising edge of @code{clk}. Only
## @code{max (numel (@var{b}), numel (@var{a})) - 1} states are stored: the
## last state of morvik is never read.
##
## Written into @var{folder} (created if needed): @file{@var{name}.v} (the
## module), @file{@var{name}.f} (the list of design sources),
## @file{@var{name}_tb.v} (the test bench) and the bench's vectors:
## @file{@var{name}_x.hex} (the codes of @var{x}), @file{@var{name}_y.hex}
## (the codes of morvik's output from zero states) and
## @file{@var{name}_flags.hex} (per sample the expected flags:
## @code{ovf_mult} in bit 0, @code{ovf_prod} in bit 1, @code{ovf_sum} in
## bit 2). The bench resets the design, presents one sample per clock with
## an idle cycle now and then, compares @code{y} and the three flags bit
## for bit with the files and prints a summary line, @samp{RESULT PASS} or
## @samp{RESULT FAIL} with the number of mismatches; @code{morviksim} runs
## it.
##
## @var{files} lists the files written. @var{y} is morvik's output and
## @var{counts} its overflows per sample, one column per role
## (multiplicand, product, sum): a flag is expected high exactly when its
## count is not zero. morvik's trace mode counts the three roles together;
## the roles are told apart by filtering one sample at a time with
## quantizers of the same settings, whose sum is checked against the trace
## counts. The quantizers passed in are left as they are.
##
## @example
## @group
## q = quantum.quantizer ('fixed', 'round', 'saturate', [16 13]);
## morvikverilog (bq, aq, x, q, qcoef, qcoef, qcoef, q, qprod, qsum, 'lowpass', 'rtl');
## r = morviksim ('rtl', 'lowpass')
## @end group
## @end example
## @seealso{morvik, morviksim, morviksosverilog}
## @end deftypefn

function [files, y, counts] = morvikverilog (b, a, x, qx, qcoef, qaux1, qaux2, qmult, qprod, qsum, name, folder)
  if (nargin != 12)
    print_usage ();
  end
  checkrealdata ('morvikverilog', 'B', b, false);
  checkrealdata ('morvikverilog', 'A', a, false);
  quantizers = {qx, qcoef, qaux1, qaux2, qmult, qprod, qsum};
  names = {'QX', 'QCOEF', 'QAUX1', 'QAUX2', 'QMULT', 'QPROD', 'QSUM'};
  for k = 1:numel (quantizers)
    checkquantizer ('morvikverilog', names{k}, quantizers{k});
  end
  checkunitlead ('morvikverilog', 'A(1)', a(1), qcoef);
  checkrealdata ('morvikverilog', 'X', x, true);
  emitter = verilogemitter ();
  emitter.checkName ('morvikverilog', name);
  checkcharvector ('morvikverilog', 'FOLDER', folder);
  fx = rtlformat (qx, 'input');
  [fm, fp, fs] = roleformats (qmult, qprod, qsum);
  checkexactoutput ('morvikverilog', fs);
  xhex = num2hex (qx, x);

  q = struct ('c', qcoef, 'aux1', qaux1, 'aux2', qaux2, 'm', qmult, 'p', qprod, 's', qsum);
  [y, counts] = sectionvectors (b(:), a(:), x, q);

  dp = df2datapath (name, b(:), a(:), fx, fm, fp, fs);
  dp.flags = {'ovf_mult', 'ovf_prod', 'ovf_sum'};
  comment = [{'Direct-form II section, generated by morvikverilog: bit for bit the datapath', ...
              'of morvik. One sample per clock, fully parallel, no pipelining.', ...
              sprintf('b = [%s]', strtrim (sprintf ('%.17g ', b))), sprintf('a = [%s]', strtrim (sprintf ('%.17g ', a)))}, ...
             formatlines({'x', 'multiplicands', 'products', 'sums, states and y'}, {fx, fm, fp, fs})];
  files = writertl (emitter, folder, dp, {dp}, {comment}, xhex, num2hex (qsum, y), counts > 0);
end
