// Complex outputs whose imaginary parts are all zero. Octave turns such an
// array into a real one when it takes it over from the module, yet the
// complex cases deliver complex outputs whatever their values. The array
// made here is an Octave complex value handed over as it is, so Octave keeps
// it complex. It is built through Octave's own C++ types, not by calling a
// function by name, so no function on the user's path can stand in for it.
#pragma once

#include <cstdint>

// A new host array (an mxArray, owned by the current call like any other)
// of the given shape holding re and im, count = the product of dims values
// each; kept complex by Octave.
void* keptComplexArray(const double* re, const double* im, int ndims, const std::int64_t* dims);
