classdef handBackMethod < handle
  % A handle class whose one method does nothing but hand its argument
  % back: the yardstick of what a method call costs in
  % run_quantizer_method_benchmarks, called as the quantizer's methods are,
  % y = same (obj, x).
  methods
    function y = same (obj, x)
      y = x;
    end
  end
end
