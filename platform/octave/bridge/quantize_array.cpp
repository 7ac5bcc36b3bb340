/*
 * Quantizes a full double array element by element and returns a new array of the same shape, with
 * the imaginary part, if present, as a second pass after the real one.
 */
#include "quantize_array.h"

#include "bridge_error.h"
#include "number.h"

namespace {

void quantizeInto(quantizer& q, const double* in, double* out, std::size_t count) {
    number value;
    for (std::size_t i = 0; i < count; ++i) {
        value = in[i];
        q.quantize(value);
        out[i] = value.todouble();
    }
}

} // namespace

mxArray* quantizeArray(quantizer& q, const mxArray* x) {
    // The layout is checked first because the passes below read count doubles, while a sparse
    // array stores only its nonzero entries.
    if (!mxIsDouble(x) || mxIsSparse(x))
        throw bridgeError("quantum:badArgument", "quantize: x must be a full double array");
    const bool complex = mxIsComplex(x);
    mxArray* y = mxCreateNumericArray(mxGetNumberOfDimensions(x), mxGetDimensions(x),
                                      mxDOUBLE_CLASS, complex ? mxCOMPLEX : mxREAL);
    const std::size_t count = mxGetNumberOfElements(x);
    quantizeInto(q, mxGetPr(x), mxGetPr(y), count);
    if (complex)
        quantizeInto(q, mxGetPi(x), mxGetPi(y), count);
    return y;
}
