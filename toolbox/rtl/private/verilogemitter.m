function e = verilogemitter ()
  % e = verilogemitter (): the Verilog-2001 emitter of the RTL writer
  % (writertl). An emitter prints the language-neutral circuits of
  % df2datapath and sosdatapath, whose plans (quantplan, alignplan) have
  % made every choice; another language is another emitter of these fields:
  %
  %   module          text = module (dp, comment): the design of circuit dp,
  %                   comment its header lines
  %   bench           text = bench (dp, nSamples): the self-checking bench
  %                   of dp, reading <name>_x.hex, <name>_y.hex and
  %                   <name>_flags.hex
  %   fileExtension   of the design and bench files
  %   sourceList      text = sourceList (files): the list of design sources,
  %                   in compile order
  %   listExtension   of that list's file
  %   checkName       checkName (fn, name): refuses, for function fn, a module
  %                   name that is no identifier of the language or a keyword
  e.module = @verilogmodule;
  e.bench = @verilogbench;
  e.fileExtension = '.v';
  e.sourceList = @(files) [strjoin(files, "\n") "\n"];
  e.listExtension = '.f';
  e.checkName = @verilogcheckname;
end
