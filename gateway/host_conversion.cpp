#include "host_conversion.h"

#include <cmath>

#include "complex_output.h"
#include "host_array_view.h"
#include "interrupt_check.h"
#include "quantized_nan.h"

namespace {

// Converting a value takes some nanoseconds; checking for Ctrl-C every so
// many keeps a conversion of 10^8 values interruptible.
constexpr int32_t valuesBetweenInterruptChecks = 65536;

// A value as Octave receives it. Every NaN reads as Octave's own NaN,
// positive and quiet: the NaNs the filter's arithmetic makes (Inf - Inf,
// 0 * Inf) are that NaN already, and one carried from an input, whose sign
// and payload a number keeps, is given back as that NaN too.
double hostValue(const number& value) {
    const double result = value.todouble();
    return std::isnan(result) ? defaultNaN() : result;
}

int32_t elementCount(int32_t m, int32_t n) {
    // The gateway has checked that the product fits; a negative count gives
    // an array without elements.
    return m > 0 && n > 0 ? m * n : 0;
}

void writeReal(const numberArray& array, double* re, int64_t count) {
    for (int64_t k = 0; k < count; ++k) {
        re[k] = hostValue(array[static_cast<int32_t>(k)]);
    }
}

void writeComplex(const cnumberArray& array, double* re, double* im, int64_t count) {
    for (int64_t k = 0; k < count; ++k) {
        const cnumber& element = array[static_cast<int32_t>(k)];
        re[k] = hostValue(element.re);
        im[k] = hostValue(element.im);
    }
}

} // namespace

// A complex result whose imaginary parts are all zero would reach the user
// as a real array; such a result is handed over in a form Octave keeps.
mxArray* keptComplex(mxArray* array) {
    const double* im = mxGetPi(array);
    const mwSize count = static_cast<mwSize>(mxGetNumberOfElements(array));
    for (mwSize k = 0; k < count; ++k) {
        if (im[k] != 0.0) {
            return array;
        }
    }
    mxArray* result = static_cast<mxArray*>(
        keptComplexArray(mxGetPr(array), im, static_cast<int>(mxGetNumberOfDimensions(array)),
                         mxGetDimensions(array)));
    mxDestroyArray(array);
    return result;
}

const double* hostRealData(const mxArray* array) {
    const double* inPlace = realDataInPlace(array);
    return inPlace != nullptr ? inPlace : mxGetPr(array);
}

bool isComplexHostArray(const mxArray* array) {
    return mxIsComplex(array) && mxGetPi(array) != nullptr;
}

numberArray numberArrayFromHost(const mxArray* source, int32_t m, int32_t n) {
    const int32_t count = elementCount(m, n);
    numberArray array(count);
    const double* re = hostRealData(source);
    for (int32_t k = 0; k < count; ++k) {
        array[k] = re[k];
        if (k % valuesBetweenInterruptChecks == 0) {
            checkForInterrupt();
        }
    }
    return array;
}

cnumberArray cnumberArrayFromHost(const mxArray* source, int32_t m, int32_t n) {
    const int32_t count = elementCount(m, n);
    cnumberArray array(count);
    const bool complex = isComplexHostArray(source);
    const double* re = mxGetPr(source);
    const double* im = complex ? mxGetPi(source) : nullptr;
    for (int32_t k = 0; k < count; ++k) {
        const double imaginary = complex ? im[k] : 0.0;
        array[k].re = re[k];
        array[k].im = imaginary;
        if (k % valuesBetweenInterruptChecks == 0) {
            checkForInterrupt();
        }
    }
    return array;
}

mxArray* hostArrayFromNumbers(const numberArray& array, int ndims, const mwSize* dims) {
    mxArray* result = mxCreateNumericArray(ndims, dims, mxDOUBLE_CLASS, mxREAL);
    writeReal(array, mxGetPr(result), static_cast<int64_t>(mxGetNumberOfElements(result)));
    return result;
}

mxArray* hostArrayFromCnumbers(const cnumberArray& array, int ndims, const mwSize* dims) {
    mxArray* result = mxCreateNumericArray(ndims, dims, mxDOUBLE_CLASS, mxCOMPLEX);
    writeComplex(array, mxGetPr(result), mxGetPi(result),
                 static_cast<int64_t>(mxGetNumberOfElements(result)));
    return keptComplex(result);
}

mxArray* hostMatrixFromNumbers(const numberArray& array, int32_t m, int32_t n) {
    mxArray* result = mxCreateDoubleMatrix(m, n, mxREAL);
    writeReal(array, mxGetPr(result), elementCount(m, n));
    return result;
}

mxArray* hostMatrixFromCnumbers(const cnumberArray& array, int32_t m, int32_t n) {
    mxArray* result = mxCreateDoubleMatrix(m, n, mxCOMPLEX);
    writeComplex(array, mxGetPr(result), mxGetPi(result), elementCount(m, n));
    return keptComplex(result);
}
