// The values that pass between the stages of a filter object within one
// call, exact at any word length: a real or a complex working array of
// nSamples·nColumns values in column-major order, or, while every value is
// exactly a double (the input of a call, the outputs of the fixed-point
// datapath), those doubles. Never a rounded double.
//
// Doubles are read from the call's input array as it is (borrowed), or
// held in a host array of the module's own in the output's shape, which the
// stages write in place and the call hands to Octave as its output (a large
// real one as an Octave array, which Octave takes without a copy, as
// morvik's outputs): a cascade of any length holds one array of doubles at
// a time, as one morvik call does.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "format_quantizer.h"
#include "handed_over_array.h"
#include "host_interface.h"
#include "working_array.h"

struct signalValues {
    signalValues() = default;
    signalValues(const signalValues&) = delete;
    signalValues& operator=(const signalValues&) = delete;
    signalValues(signalValues&& other) noexcept;
    signalValues& operator=(signalValues&& other) noexcept;
    ~signalValues();

    bool isComplex = false;
    bool inDoubles = false;
    numberArray real;     // numbers, when !inDoubles && !isComplex
    cnumberArray complex; // numbers, when !inDoubles && isComplex
    // The doubles: read through re and im (im when isComplex); owned is the
    // array that holds them when it is the module's own, null while they
    // are the input's.
    const double* re = nullptr;
    const double* im = nullptr;
    mxArray* owned = nullptr;
    std::unique_ptr<handedOverArray> handed; // a large real own array
    // The shape of the call's output, in which an own array is made.
    std::vector<mwSize> dims;

    int32_t count() const;
};

// The doubles of a host array, borrowed for the call.
void borrowDoubles(signalValues& values, const mxArray* source);

// Writable doubles of the given complexity, the values' own: those held
// already when they are own and of that complexity, otherwise a new array
// (keeping the real parts held so far, imaginary parts zero).
double* writableRe(signalValues& values, bool complex);
double* writableIm(signalValues& values); // after writableRe(values, true)

// The own array of doubles for the call's output, or a copy of borrowed
// ones; the values hold nothing afterwards.
mxArray* handOverDoubles(signalValues& values);

// The values as numbers (exact: a double is a number).
void holdAsNumbers(signalValues& values);

// The values as doubles when every one is exactly a double (true); false,
// the values unchanged, otherwise.
bool holdAsDoubles(signalValues& values);

// Whether a number is exactly a double (a NaN counts as one).
bool isExactDouble(const number& value);

// Whether every value of q's format is a double: fixed or ufixed of at most
// 53 bits on a grid of doubles, or a float format of at most 53 significant
// bits.
bool formatHoldsDoubles(const formatQuantizer* q);
