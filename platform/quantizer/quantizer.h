// quantizer: the native object behind an Octave quantizer. It replaces a
// number, in place, by the value its number format holds for it.
//
// The filter module reads the data members directly and calls quantize()
// through the vtable, so their order is part of the interface: wordLength,
// then eventCount, then eps; and quantize() is the first virtual operation
// after the (two-slot) virtual destructor.
#pragma once

#include <cstdint>

#include "number.h"

class quantizer {
  public:
    virtual ~quantizer();
    // Replaces value by its quantized value. May advance eventCount.
    virtual void quantize(number& value) = 0;

    uint32_t wordLength; // bits; 0 for a quantizer that holds no format
    int32_t eventCount;  // running count of overflows; wraps, never UB
    number eps;          // the format's smallest step; 0 when it has none

  protected:
    quantizer(uint32_t wordLength, const number& eps);
    quantizer(const quantizer&) = default;
    quantizer& operator=(const quantizer&) = default;
};
