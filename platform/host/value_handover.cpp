/*
 * Routes a value through the interpreter's global scope and back out as a host array, and builds
 * the shapes of such values.
 */
#include "value_handover.h"

#include <octave/interpreter.h>

extern "C" void* mexGetVariable(const char* workspace, const char* name);

namespace {

const char* const handoverName = "__morvik_output__";

// Clears the variable however the handover ends.
struct handoverVariable {
    octave::interpreter& interpreter;
    ~handoverVariable() { interpreter.clear_global_variable(handoverName); }
};

} // namespace

void* handOverValue(const octave_value& value) {
    octave::interpreter& interpreter = *octave::interpreter::the_interpreter();
    // Declared before the assignment, so a throw there still clears the name; on return,
    // mexGetVariable runs before the destructor.
    const handoverVariable variable{interpreter};
    interpreter.global_assign(handoverName, value);
    return mexGetVariable("global", handoverName);
}

dim_vector dimensionVector(int ndims, const std::int64_t* dims) {
    dim_vector shape;
    shape.resize(ndims < 2 ? 2 : ndims, 1);
    // Reads exactly ndims entries, so dims must hold that many.
    for (int k = 0; k < ndims; ++k) {
        shape(k) = static_cast<octave_idx_type>(dims[k]);
    }
    return shape;
}
