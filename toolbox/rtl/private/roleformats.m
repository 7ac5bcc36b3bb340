## [fm, fp, fs] = roleformats (qmult, qprod, qsum): the RTL formats of the
## three rounding roles of a section, each with the name of its overflow flag.
function [fm, fp, fs] = roleformats (qmult, qprod, qsum)
  fm = rtlformat (qmult, 'multiplicand');  fm.flag = 'ovf_mult';
  fp = rtlformat (qprod, 'product');       fp.flag = 'ovf_prod';
  fs = rtlformat (qsum, 'sum');            fs.flag = 'ovf_sum';
end
