// Handing an Octave value to Octave as a module output, as it is. Octave's
// MEX interface makes a host array of any value through mexGetVariable and
// keeps that value unchanged (neither copied nor narrowed to real), so the
// value is put in a global variable that lives only for the handover.
//
// For files that speak Octave's C++ types; mex.h and Octave's headers cannot
// meet in one file, so the host array comes back as void*.
#pragma once

#include <octave/oct.h>

#include <cstdint>

// The host array of value, for an output place of the call.
void* handOverValue(const octave_value& value);

// Octave's dimension vector of a host dimension list (at least two entries).
dim_vector dimensionVector(int ndims, const std::int64_t* dims);
