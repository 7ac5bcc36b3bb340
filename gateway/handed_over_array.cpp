#include "handed_over_array.h"

#include <cstddef>
#include <memory>

#include "value_handover.h"

struct handedOverArray::values {
    NDArray array;
};

handedOverArray::handedOverArray(std::int64_t rows, std::int64_t columns)
    : held(new values{NDArray(dim_vector(static_cast<octave_idx_type>(rows),
                                         static_cast<octave_idx_type>(columns)))}) {}

handedOverArray::handedOverArray(int ndims, const std::int64_t* dims)
    : held(new values{NDArray(dimensionVector(ndims, dims))}) {}

namespace {

// An array of the shape whose data, from the array's own allocator, is not
// written: the array takes it over and releases it.
Array<double> unwrittenArray(const dim_vector& shape) {
    std::allocator<double> allocator;
    return Array<double>(allocator.allocate(static_cast<std::size_t>(shape.safe_numel())), shape);
}

} // namespace

handedOverArray::handedOverArray(int ndims, const std::int64_t* dims, unwritten)
    : held(new values{NDArray(unwrittenArray(dimensionVector(ndims, dims)))}) {}

handedOverArray::~handedOverArray() = default;

double* handedOverArray::data() {
    return held->array.fortran_vec();
}

void* handedOverArray::handOver() {
    const octave_value value(held->array);
    held->array = NDArray();
    return handOverValue(value);
}
