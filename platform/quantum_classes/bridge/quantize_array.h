// Quantizing an Octave double array element by element.
#pragma once

#include "mex.h"
#include "quantizer.h"

// A new double array of x's shape holding each element of x quantized by q:
// all real parts in column-major order first, then all imaginary parts, so
// that q's counts advance in that order. Complex exactly when x is, also
// when every imaginary part quantizes to zero (the filter chooses its
// arithmetic by complexity).
mxArray* quantizeArray(quantizer& q, const mxArray* x);
