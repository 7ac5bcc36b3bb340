// Conversions between host double arrays and working arrays. The gateway
// has installed the call's working precision (force-multiple flag off), so
// the values converted, and every later number of the call, are made at it.
// The caller passes counts that match the arrays.
#pragma once

#include <cstdint>

#include "host_interface.h"
#include "working_array.h"

// m·n real values of source.
numberArray numberArrayFromHost(const mxArray* source, int32_t m, int32_t n);
// m·n complex values of source; the imaginary parts are 0 where source is real.
cnumberArray cnumberArrayFromHost(const mxArray* source, int32_t m, int32_t n);

// A new double array of the given shape, real or complex.
mxArray* hostArrayFromNumbers(const numberArray& array, int ndims, const mwSize* dims);
mxArray* hostArrayFromCnumbers(const cnumberArray& array, int ndims, const mwSize* dims);

// A new m-by-n double matrix of the array's first m·n values, real or complex.
mxArray* hostMatrixFromNumbers(const numberArray& array, int32_t m, int32_t n);
mxArray* hostMatrixFromCnumbers(const cnumberArray& array, int32_t m, int32_t n);

// array itself, or, when every imaginary part is zero, a copy that Octave
// keeps complex; array is released then.
mxArray* keptComplex(mxArray* array);

// The real data of a full double array: in place for a real one
// (host_array_view.h), through the host interface otherwise.
const double* hostRealData(const mxArray* array);

// True when the host marks the array complex and it carries imaginary data.
bool isComplexHostArray(const mxArray* array);

// The conversions by element type, for code written once over both.
template <typename Element> workingArray<Element> arrayFromHost(const mxArray*, int32_t, int32_t);
template <> inline numberArray arrayFromHost<number>(const mxArray* source, int32_t m, int32_t n) {
    return numberArrayFromHost(source, m, n);
}
template <>
inline cnumberArray arrayFromHost<cnumber>(const mxArray* source, int32_t m, int32_t n) {
    return cnumberArrayFromHost(source, m, n);
}

inline mxArray* hostArrayFrom(const numberArray& array, int ndims, const mwSize* dims) {
    return hostArrayFromNumbers(array, ndims, dims);
}
inline mxArray* hostArrayFrom(const cnumberArray& array, int ndims, const mwSize* dims) {
    return hostArrayFromCnumbers(array, ndims, dims);
}
inline mxArray* hostMatrixFrom(const numberArray& array, int32_t m, int32_t n) {
    return hostMatrixFromNumbers(array, m, n);
}
inline mxArray* hostMatrixFrom(const cnumberArray& array, int32_t m, int32_t n) {
    return hostMatrixFromCnumbers(array, m, n);
}
