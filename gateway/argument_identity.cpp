#include "argument_identity.h"

#include <octave/oct.h>

#include <octave/mxarray.h>

const void* valueIdentity(const void* argument) {
    // The value Octave made the host array from; copies of one value share
    // its representation.
    const octave_value value = static_cast<const mxArray*>(argument)->as_octave_value();
    return value.internal_rep();
}
