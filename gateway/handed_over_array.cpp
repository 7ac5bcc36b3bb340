#include "handed_over_array.h"

#include <octave/oct.h>

#include <octave/interpreter.h>

extern "C" void* mexGetVariable(const char* workspace, const char* name);

namespace {

// As for the kept complex outputs: a global variable lives only while the
// array is handed over, and mexGetVariable makes a host array of the value
// as it is.
const char* const handoverName = "__morvik_handed_over_output__";

struct handoverVariable {
    octave::interpreter& interpreter;
    ~handoverVariable() { interpreter.clear_global_variable(handoverName); }
};

dim_vector shapeOf(int ndims, const std::int64_t* dims) {
    dim_vector shape;
    shape.resize(ndims < 2 ? 2 : ndims, 1);
    for (int k = 0; k < ndims; ++k) {
        shape(k) = static_cast<octave_idx_type>(dims[k]);
    }
    return shape;
}

} // namespace

struct handedOverArray::values {
    NDArray array;
};

handedOverArray::handedOverArray(std::int64_t rows, std::int64_t columns)
    : held(new values{NDArray(dim_vector(static_cast<octave_idx_type>(rows),
                                         static_cast<octave_idx_type>(columns)))}) {}

handedOverArray::handedOverArray(int ndims, const std::int64_t* dims)
    : held(new values{NDArray(shapeOf(ndims, dims))}) {}

handedOverArray::~handedOverArray() = default;

double* handedOverArray::data() {
    return held->array.fortran_vec();
}

void* handedOverArray::handOver() {
    octave::interpreter& interpreter = *octave::interpreter::the_interpreter();
    const handoverVariable variable{interpreter};
    interpreter.global_assign(handoverName, octave_value(held->array));
    held->array = NDArray();
    return mexGetVariable("global", handoverName);
}
