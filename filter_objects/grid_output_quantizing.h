// Quantizing the doubles that leave a stage on their common binary grid: a
// second implementation of what quantizeValues does value by value through
// numbers (filter_cascade.cpp), which stays the reference.
//
// Covers an array of doubles quantized by a fixed or ufixed formatQuantizer
// of at most 53 bits, not the unit variant, fraction length within +-900,
// when every value is finite and all lie on one grid 2^g (|g| < 1000) within
// 60 bits of one another: each value is then an int64 of grid units, which
// the fixed-point datapath's gridQuantizer rounds, range-checks and logs as
// that quantizer would, and the counts and the range log are merged into it
// once. The results are doubles again, exactly.
//
// What falls back (nothing done, false returned): any other quantizer, a NaN
// or an infinity among the values, or values too far apart for one grid.
// MORVIK_GENERAL_PATH=1 sends every call to the reference.
#pragma once

#include <cstdint>

#include "format_quantizer.h"

// Quantizes re[0 .. count), then im[0 .. count) (im null for real values),
// in place by q; false, the values and q untouched, where it falls back.
bool quantizeOnGrid(formatQuantizer& q, double* re, double* im, int32_t count);
