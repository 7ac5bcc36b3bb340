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

// The native quantizer that an argument names: an id, or an object that
// holds one in its property "id" (the quantizer classes pass themselves, so
// that a method reads no property on the Octave side). The id is looked up
// in the registry, which validates it; an unknown or destroyed id is
// refused.
quantizer& quantizerArgument(const mxArray* arg);

// The id that an argument names, as quantizerArgument reads it, unchecked
// against the registry.
double idArgument(const mxArray* arg);

mxArray* doubleScalar(double value);
mxArray* doubleRow(const double* values, std::size_t count);
mxArray* stringResult(const std::string& text);
