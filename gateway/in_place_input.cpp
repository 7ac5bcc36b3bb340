/*
 * Unwraps the host array into Octave's own value and keeps the complex array with a copy of its
 * dimensions; every accessor but held() needs held() to be true first.
 */
#include "in_place_input.h"

#include <octave/oct.h>

#include <octave/mxarray.h>

#include <vector>

struct inPlaceInput::values {
    ComplexNDArray data; // shares Octave's array
    std::vector<std::int64_t> dims;
};

inPlaceInput::inPlaceInput(const void* hostArray) {
    const octave_value value = static_cast<const mxArray*>(hostArray)->as_octave_value();
    if (!value.is_double_type() || !value.iscomplex() || value.issparse()) {
        return;
    }
    array.reset(new values{value.complex_array_value(), {}});
    const dim_vector shape = array->data.dims();
    for (int k = 0; k < shape.ndims(); ++k) {
        array->dims.push_back(shape(k));
    }
}

inPlaceInput::~inPlaceInput() = default;

bool inPlaceInput::held() const {
    return array != nullptr;
}

const double* inPlaceInput::interleaved() const {
    // A std::complex<double> is laid out as two doubles, real part first, so element k is at 2k
    // and 2k + 1.
    return reinterpret_cast<const double*>(array->data.data());
}

int inPlaceInput::ndims() const {
    return static_cast<int>(array->dims.size());
}

const std::int64_t* inPlaceInput::dims() const {
    return array->dims.data();
}

std::int64_t inPlaceInput::columns() const {
    std::int64_t product = 1;
    // A 4 by 3 by 2 array gives 3 * 2 = 6.
    for (size_t k = 1; k < array->dims.size(); ++k) {
        product *= array->dims[k];
    }
    return product;
}
