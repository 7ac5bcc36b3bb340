// Octave's own arrays read in place. The host interface's data and
// dimension calls register what they hand out in the call's memory lists
// (a tree insertion and an allocation each, a few hundred instructions per
// argument); an argument's real data and dimensions are Octave's and live as
// long as the argument, so a call that only reads them reads them directly.
//
// Octave's C++ types and mex.h cannot meet in one file, so host arrays are
// void* here.
#pragma once

#include <cstdint>

// The real data of a real, full double array that holds Octave's value, or
// nullptr for any other array (a complex one, a range, one the host
// interface has converted), which the caller then reads through the host
// interface.
const double* realDataInPlace(const void* array);

// The number of dimensions of array (two or more); when they are at most
// capacity, also each dimension into dims. 0 for an array the host interface
// has converted, whose dimensions the caller reads through the interface.
int dimensionsInPlace(const void* array, int64_t* dims, int capacity);
