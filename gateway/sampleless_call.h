// The outputs of a real call without samples, which the general kernels
// would give: such a call quantizes nothing and leaves every counter and
// range log as it is, so y is an empty array of x's shape and zf is zi
// (each NaN as Octave's own, as every output). It covers normal-mode calls
// of the real case that planning declined for too few samples (kernel
// errors are planning's first check, so none is left); the complex cases,
// trace mode and calls of one sample run the kernels.
#pragma once

#include <cstdint>

#include "host_interface.h"

// plhs[0] = y, of ndims dimensions dims; plhs[1] = zf (nStates by nColumns)
// when nlhs >= 2.
void returnStatesWithoutSamples(const mxArray* zi, int32_t nStates, int32_t nColumns, int ndims,
                                const mwSize* dims, int nlhs, mxArray* plhs[]);
