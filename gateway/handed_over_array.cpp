/*
 * Allocates output arrays as Octave arrays, lets the caller fill them through a raw pointer, and
 * turns each into a host array through handOverValue. The Octave types stay behind the held
 * pointer. Construct, write through data(), then call handOver() once; the storage belongs to the
 * handed-over value from then on.
 */
#include "handed_over_array.h"

#include <cstddef>
#include <memory>

#include "value_handover.h"

#include <octave/ov-cx-mat.h>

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
    // The allocator must be the kind the array releases with. safe_numel throws when the element
    // count overflows Octave's index type, so a wrapped size is never allocated.
    std::allocator<double> allocator;
    return Array<double>(allocator.allocate(static_cast<std::size_t>(shape.safe_numel())), shape);
}

} // namespace

handedOverArray::handedOverArray(int ndims, const std::int64_t* dims, unwritten)
    : held(new values{NDArray(unwrittenArray(dimensionVector(ndims, dims)))}) {}

// Defined here because unique_ptr can delete values only where that type is complete.
handedOverArray::~handedOverArray() = default;

double* handedOverArray::data() {
    return held->array.fortran_vec();
}

void* handedOverArray::handOver() {
    const octave_value value(held->array);
    // Array copies share one counted buffer; dropping this reference leaves it to value alone.
    held->array = NDArray();
    return handOverValue(value);
}

struct handedOverComplexArray::values {
    ComplexNDArray array;
};

namespace {

Array<Complex> unwrittenComplexArray(const dim_vector& shape) {
    // allocate runs no constructors, which skips the zeroing that Complex's default constructor
    // would do.
    std::allocator<Complex> allocator;
    return Array<Complex>(allocator.allocate(static_cast<std::size_t>(shape.safe_numel())), shape);
}

} // namespace

handedOverComplexArray::handedOverComplexArray(int ndims, const std::int64_t* dims)
    : held(new values{ComplexNDArray(dimensionVector(ndims, dims), Complex(0.0, 0.0))}) {}

handedOverComplexArray::handedOverComplexArray(int ndims, const std::int64_t* dims,
                                               handedOverArray::unwritten)
    : held(new values{ComplexNDArray(unwrittenComplexArray(dimensionVector(ndims, dims)))}) {}

handedOverComplexArray::~handedOverComplexArray() = default;

double* handedOverComplexArray::data() {
    // The standard lets std::complex<double> elements be accessed as pairs of doubles: three
    // values span six doubles, the last at indices 4 and 5.
    return reinterpret_cast<double*>(held->array.fortran_vec());
}

void* handedOverComplexArray::handOver() {
    // Made from its representation, the value is not narrowed to real.
    const octave_value value(new octave_complex_matrix(held->array));
    held->array = ComplexNDArray();
    return handOverValue(value);
}
