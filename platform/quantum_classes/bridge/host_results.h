// New host arrays for the bridge's results. Octave raises an error of its
// own when it cannot allocate a host array; these turn it into
// std::bad_alloc, so that the call ends with Octave's out-of-memory error,
// as a builtin's does.
#pragma once

#include "mex.h"

mxArray* numericResult(mwSize ndims, const mwSize* dims, mxClassID type, mxComplexity complexity);
mxArray* charResult(mwSize rows, mwSize columns);
