// The NaN that quantizing a NaN gives, as a double's bit pattern. A number
// read from a double keeps a NaN's sign and payload, but the float roundings
// leave a NaN as it is, its payload not cut to the format's fraction bits;
// so whoever hands a quantized NaN back to Octave takes its pattern from
// here.
#pragma once

#include "quantizer_settings.h"

// For the float modes and none, what a NaN input becomes:
//  - double and none are identities: the NaN keeps its sign and payload;
//  - single and float convert it as IEEE 754 converts a NaN to a narrower
//    format: a quiet NaN with the sign kept and the payload cut to the
//    format's fraction bits (for single: exactly double(single(nan))).
// Fixed and ufixed turn NaN into 0 and never reach here; for them the input
// is returned.
double quantizedNaN(const quantizerSettings& settings, double nan);

// Octave's NaN, the positive quiet NaN (7ff8000000000000): what a NaN made
// by the arithmetic, rather than carried from an input, reads as.
double defaultNaN();
