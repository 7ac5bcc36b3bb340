// quantizer: the native object behind an Octave quantizer. It replaces a
// number, in place, by the value its number format holds for it.
//
// The filter module and the quantum bridge read the data members directly
// and call quantize() virtually. They are built from this header with the
// quantizer library, so no member order or vtable layout is fixed beyond
// what the compiler makes of it.
#pragma once

#include <cstdint>

#include "number.h"

class formatQuantizer;

class quantizer {
  public:
    virtual ~quantizer();
    // Replaces value by its quantized value. May advance eventCount.
    virtual void quantize(number& value) = 0;
    // This object as a formatQuantizer, or null: a virtual call, where a
    // dynamic_cast across shared libraries compares type names.
    virtual formatQuantizer* asFormat();

    uint32_t wordLength; // bits; 0 for a quantizer that holds no format
    int32_t eventCount;  // running count of overflows; wraps, never UB
    number eps;          // the format's smallest step; 0 when it has none

  protected:
    quantizer(uint32_t wordLength, const number& eps);
    quantizer(const quantizer&) = default;
    quantizer& operator=(const quantizer&) = default;
};
