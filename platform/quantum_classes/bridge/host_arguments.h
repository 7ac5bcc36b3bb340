// Reading the bridge's arguments from Octave arrays and making its results.
// Every reader throws bridgeError naming the argument when it does not fit.
#pragma once

#include <string>

#include "mex.h"
#include "quantizer.h"

// A character row vector.
std::string stringArgument(const mxArray* arg, const char* what);

// A real double scalar.
double scalarArgument(const mxArray* arg, const char* what);

// A real logical or numeric scalar, true when nonzero.
bool flagArgument(const mxArray* arg, const char* what);

// The native quantizer that an id names. The id is looked up in the
// registry, which validates it; an unknown or destroyed id is refused.
quantizer& quantizerArgument(const mxArray* arg);

mxArray* doubleScalar(double value);
mxArray* doubleRow(const double* values, std::size_t count);
mxArray* stringResult(const std::string& text);
