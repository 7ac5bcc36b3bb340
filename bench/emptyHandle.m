classdef emptyHandle < handle
  % A handle class with nothing in it: the yardstick of what constructing
  % and deleting a handle object costs in run_quantizer_method_benchmarks.
end
