// Octave arrays of values to and from arrays of a format's codes: integer
// codes, and hex or binary digit strings, one row per element. Every refusal
// is a bridgeError that names the command, the first offending element and
// why.
#pragma once

#include "format_codes.h"
#include "mex.h"

// The codes of the values in x (a real double array), x's shape: doubles for
// word lengths up to 53, int64 (fixed) or uint64 beyond, up to 64.
mxArray* integerCodes(formatCodes& codes, const mxArray* x);

// The values of integer codes (a real numeric array), the codes' shape.
mxArray* valuesOfIntegerCodes(formatCodes& codes, const mxArray* k);

// The w-bit patterns of the values in x as a char matrix, one row per
// element in column-major order, ceil(w / digitBits) digits (lower case),
// digitBits being 4 for hex and 1 for binary.
mxArray* digitCodes(formatCodes& codes, const mxArray* x, int digitBits);

// The values of the patterns in a char matrix of such rows, or in a cell
// array of such rows (each a character row of exactly the word's digits,
// taken in column-major order), as a column.
mxArray* valuesOfDigitCodes(formatCodes& codes, const mxArray* text, int digitBits);
