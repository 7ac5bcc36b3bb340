#include "host_conversion.h"

#include "working_precision.h"

namespace {

int32_t elementCount(int32_t m, int32_t n) {
    // The gateway has checked that the product fits; a negative count gives
    // an array without elements.
    return m > 0 && n > 0 ? m * n : 0;
}

void installWorkingPrecision() {
    number::setDefaultPrecision(maxWordLength(), false);
}

void writeReal(const numberArray& array, double* re, int64_t count) {
    for (int64_t k = 0; k < count; ++k) {
        re[k] = array[static_cast<int32_t>(k)].todouble();
    }
}

void writeComplex(const cnumberArray& array, double* re, double* im, int64_t count) {
    for (int64_t k = 0; k < count; ++k) {
        const cnumber& element = array[static_cast<int32_t>(k)];
        re[k] = element.re.todouble();
        im[k] = element.im.todouble();
    }
}

} // namespace

// Octave turns a complex array whose imaginary parts are all zero into a
// real one when it takes the array over from the module. The complex cases
// deliver complex outputs whatever their values, so such an array is passed
// through the host's complex(), whose result Octave keeps complex.
mxArray* keptComplex(mxArray* array) {
    const double* im = mxGetPi(array);
    const mwSize count = static_cast<mwSize>(mxGetNumberOfElements(array));
    for (mwSize k = 0; k < count; ++k) {
        if (im[k] != 0.0) {
            return array;
        }
    }
    mxArray* result = nullptr;
    mexCallMATLAB(1, &result, 1, &array, "complex");
    mxDestroyArray(array);
    return result;
}

bool isComplexHostArray(const mxArray* array) {
    return mxIsComplex(array) && mxGetPi(array) != nullptr;
}

numberArray numberArrayFromHost(const mxArray* source, int32_t m, int32_t n) {
    const int32_t count = elementCount(m, n);
    numberArray array(count);
    installWorkingPrecision();
    const double* re = mxGetPr(source);
    for (int32_t k = 0; k < count; ++k) {
        array[k] = re[k];
    }
    return array;
}

cnumberArray cnumberArrayFromHost(const mxArray* source, int32_t m, int32_t n) {
    const int32_t count = elementCount(m, n);
    cnumberArray array(count);
    const bool complex = isComplexHostArray(source);
    installWorkingPrecision();
    const double* re = mxGetPr(source);
    const double* im = complex ? mxGetPi(source) : nullptr;
    for (int32_t k = 0; k < count; ++k) {
        const double imaginary = complex ? im[k] : 0.0;
        array[k].re = re[k];
        array[k].im = imaginary;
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
