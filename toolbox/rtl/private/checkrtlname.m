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

## checkrtlname (fn, name): refuses, for function fn, a module name NAME
## that would not make a design in every language the writer has: one that
## is no identifier of both Verilog and VHDL (a letter, then letters,
## digits and single underscores, not ending in an underscore), a keyword
## of Verilog, SystemVerilog or VHDL-2008 (VHDL ignores case, so the
## comparison does too), or a name that the design or its bench gives to a
## port, a signal or a library.
function checkrtlname (fn, name)
  checkcharvector (fn, 'NAME', name);
  ## Character by character: regexp refuses text that is not valid UTF-8,
  ## and its $ would let a final newline through.
  identifier = all (ismember (name, ['A':'Z', 'a':'z', '0':'9', '_'])) ...
               && isletter (name(1)) && name(end) != '_' && isempty (strfind (name, '__'));
  if (! identifier)
    error ('morvik:rtl', ['%s: the module name must be an identifier of both Verilog and VHDL: a letter, ' ...
                          'then letters, digits and single underscores, not ending in an underscore; ' ...
                          'NAME is %s'], fn, showntext (name));
  endif
  lower_name = lower (name);
  languages = {'Verilog', verilogkeywords(); 'VHDL-2008', vhdlkeywords()};
  for k = 1:rows (languages)
    if (any (strcmp (lower_name, languages{k, 2})))
      error ('morvik:rtl', '%s: the module name %s is a keyword of %s', fn, showntext (name), languages{k, 1});
    endif
  endfor
  taken = {'clk', 'rst', 'in_valid', 'x', 'out_valid', 'y', 'ovf_mult', 'ovf_prod', 'ovf_sum', 'ovf_out', ...
           'ovf_gain', 'g', 'dut', 'ieee', 'std', 'work', 'numeric_std', 'std_logic_1164', 'textio', 'env'};
  coefficient = ! isempty (regexp (lower_name, '^(s\d+_)?[ab]\d+$', 'once'));
  if (any (strcmp (lower_name, taken)) || coefficient)
    error ('morvik:rtl', '%s: the module name %s is taken by a port, a signal or a library of the design or its bench', ...
           fn, showntext (name));
  endif
endfunction
