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

function e = verilogemitter ()
  ## e = verilogemitter (): the Verilog-2001 emitter of the RTL writer
  ## (writertl). An emitter prints the language-neutral circuits of
  ## df2datapath and sosdatapath, whose plans (quantplan, alignplan) have
  ## made every choice; another language is another emitter of these fields:
  ##
  ##   module          text = module (dp, comment): the design of circuit dp,
  ##                   comment its header lines
  ##   bench           text = bench (dp, nSamples, resetAt): the
  ##                   self-checking bench of dp, reading <name>_x.hex,
  ##                   <name>_y.hex, <name>_flags.hex and <name>_idle.hex,
  ##                   with a reset in mid-stream after resetAt samples
  ##   fileExtension   of the design and bench files
  ##   sourceList      text = sourceList (files): the list of design sources,
  ##                   in compile order
  ##   listExtension   of that list's file
  ##   comment         what starts a comment line
  ##
  ## The module name is checked by checkrtlname against every language's
  ## keywords, so that a design can be written in any of them.
  e.module = @(dp, comment) rtlmodule (dp, comment, verilogmodule ());
  e.bench = @verilogbench;
  e.fileExtension = '.v';
  e.sourceList = @(files) [strjoin(files, "\n") "\n"];
  e.listExtension = '.f';
  e.comment = '//';
endfunction
