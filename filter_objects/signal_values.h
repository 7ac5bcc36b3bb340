// The values that pass between the stages of a filter object within one
// call, exact at any word length: a real or a complex working array of
// nSamples·nColumns values in column-major order, or, while every value is
// exactly a double (the input of a call, the outputs of the fixed-point
// datapath), those doubles. Never a rounded double.
#pragma once

#include <vector>

#include "format_quantizer.h"
#include "working_array.h"

struct signalValues {
    bool isComplex = false;
    bool inDoubles = false;
    numberArray real;       // numbers, when !isComplex
    cnumberArray complex;   // numbers, when isComplex
    std::vector<double> re; // doubles: real parts
    std::vector<double> im; // doubles: imaginary parts, when isComplex
};

// The values as numbers (exact: a double is a number).
void holdAsNumbers(signalValues& values);

// The values as doubles when every one is exactly a double (true); false,
// the values unchanged, otherwise.
bool holdAsDoubles(signalValues& values);

// Whether a number is exactly a double (a NaN counts as one).
bool isExactDouble(const number& value);

// Whether every value of q's format is a double: fixed or ufixed, at most
// 53 bits.
bool formatHoldsDoubles(const formatQuantizer* q);
