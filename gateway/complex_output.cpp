// Octave's C++ types and mex.h cannot meet in one file: mex.h declares
// mxArray as void, Octave's headers as a class. So this file speaks of host
// arrays as void* and declares the one MEX call it makes itself.
#include "complex_output.h"

#include <octave/oct.h>

#include <octave/interpreter.h>
#include <octave/ov-cx-mat.h>

#include <string>

extern "C" void* mexGetVariable(const char* workspace, const char* name);

namespace {

// A global variable lives only while the array is handed over: Octave's MEX
// interface makes a host array of any Octave value through mexGetVariable,
// which keeps the value as it is.
const char* const handoverName = "__morvik_complex_output__";

struct handoverVariable {
    octave::interpreter& interpreter;
    ~handoverVariable() { interpreter.clear_global_variable(handoverName); }
};

} // namespace

void* keptComplexArray(const double* re, const double* im, int ndims, const std::int64_t* dims) {
    dim_vector shape;
    shape.resize(ndims < 2 ? 2 : ndims, 1);
    for (int k = 0; k < ndims; ++k) {
        shape(k) = static_cast<octave_idx_type>(dims[k]);
    }
    ComplexNDArray values(shape);
    const octave_idx_type count = values.numel();
    Complex* data = values.fortran_vec();
    for (octave_idx_type k = 0; k < count; ++k) {
        data[k] = Complex(re[k], im[k]);
    }
    // Made from its representation, the value is not narrowed to real.
    const octave_value complexValue(new octave_complex_matrix(values));
    octave::interpreter& interpreter = *octave::interpreter::the_interpreter();
    const handoverVariable variable{interpreter};
    interpreter.global_assign(handoverName, complexValue);
    return mexGetVariable("global", handoverName);
}
