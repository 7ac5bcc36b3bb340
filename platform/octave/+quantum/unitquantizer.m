classdef unitquantizer < quantum.quantizer
  % quantum.unitquantizer: a quantizer that keeps a value near 1 exactly 1.
  %
  %   q = quantum.unitquantizer (setting, ...)
  %
  % Takes the settings of quantum.quantizer and quantizes the same way,
  % except that a value strictly within eps (q) of 1 (abs (x - 1) < eps (q))
  % becomes exactly 1: it counts as an operation, never as an overflow or an
  % underflow. A leading filter coefficient of 1 thus survives a format whose
  % largest value is 1 - eps, such as [16 15].
  %
  % Example:
  %   q = quantum.unitquantizer ('fixed', 'round', 'saturate', [16 15]);
  %   quantize (q, [1, 1 - 2^-20, 1.5])   % [1, 1, 1 - 2^-15]
  %
  % See also: quantum.quantizer.

  methods
    function obj = unitquantizer (varargin)
      obj@quantum.quantizer (varargin{:});
    end
  end

  methods (Access = protected)
    function unit = isUnitVariant (obj)
      unit = true;
    end
  end
end
