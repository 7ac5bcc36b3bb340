// The values that pass between the stages of a filter object within one
// call: a real or a complex working array of nSamples·nColumns values in
// column-major order, exact at any word length (never a double).
#pragma once

#include "working_array.h"

struct signalValues {
    bool isComplex = false;
    numberArray real;     // when !isComplex
    cnumberArray complex; // when isComplex
};
