#include "handed_over_array.h"

#include "value_handover.h"

struct handedOverArray::values {
    NDArray array;
};

handedOverArray::handedOverArray(std::int64_t rows, std::int64_t columns)
    : held(new values{NDArray(dim_vector(static_cast<octave_idx_type>(rows),
                                         static_cast<octave_idx_type>(columns)))}) {}

handedOverArray::handedOverArray(int ndims, const std::int64_t* dims)
    : held(new values{NDArray(dimensionVector(ndims, dims))}) {}

handedOverArray::~handedOverArray() = default;

double* handedOverArray::data() {
    return held->array.fortran_vec();
}

void* handedOverArray::handOver() {
    const octave_value value(held->array);
    held->array = NDArray();
    return handOverValue(value);
}
