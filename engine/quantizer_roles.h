// The six quantizer roles of a filter call. The gateway binds them at the
// start of every call; they do not own their objects and are read only
// during that call.
#pragma once

#include "quantizer.h"

extern quantizer* coefficientQuantizer;   // eps sets the unit-lead band
extern quantizer* auxQuantizer1;          // word length only
extern quantizer* auxQuantizer2;          // word length only
extern quantizer* multiplicandQuantizer;  // the state side of every product
extern quantizer* productQuantizer;       // every product and quotient
extern quantizer* sumQuantizer;           // every sum and difference

// Quantize a value in place with the bound quantizer of each role.
inline void multiplicandQuantize(number& value) { multiplicandQuantizer->quantize(value); }
inline void productQuantize(number& value) { productQuantizer->quantize(value); }
inline void sumQuantize(number& value) { sumQuantizer->quantize(value); }
