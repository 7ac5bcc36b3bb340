// Octave's C++ types and mex.h cannot meet in one file: mex.h declares
// mxArray as void, Octave's headers as a class. So this file speaks of host
// arrays as void*.
#include "complex_output.h"

#include "value_handover.h"

#include <octave/ov-cx-mat.h>

void* keptComplexArray(const double* re, const double* im, int ndims, const std::int64_t* dims) {
    ComplexNDArray values(dimensionVector(ndims, dims));
    const octave_idx_type count = values.numel();
    Complex* data = values.fortran_vec();
    for (octave_idx_type k = 0; k < count; ++k) {
        data[k] = Complex(re[k], im[k]);
    }
    // Made from its representation, the value is not narrowed to real.
    return handOverValue(octave_value(new octave_complex_matrix(values)));
}
