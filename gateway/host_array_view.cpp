#include "host_array_view.h"

#include <octave/oct.h>

#include <octave/mxarray.h>

// Only an array that still holds Octave's value is read in place: one that
// the host interface has converted (the complex arguments, whose imaginary
// data was asked for) would be converted afresh into a temporary value.
const double* realDataInPlace(const void* array) {
    const auto* host = static_cast<const mxArray*>(array);
    if (!host->is_octave_value()) {
        return nullptr;
    }
    const octave_value value = host->as_octave_value();
    if (!value.is_double_type() || value.iscomplex() || value.issparse() || value.is_range()) {
        return nullptr;
    }
    return static_cast<const double*>(value.mex_get_data());
}

int dimensionsInPlace(const void* array, int64_t* dims, int capacity) {
    const auto* host = static_cast<const mxArray*>(array);
    if (!host->is_octave_value()) {
        return 0;
    }
    const dim_vector shape = host->as_octave_value().dims();
    const int count = shape.ndims();
    if (count <= capacity) {
        for (int k = 0; k < count; ++k) {
            dims[k] = shape(k);
        }
    }
    return count;
}
