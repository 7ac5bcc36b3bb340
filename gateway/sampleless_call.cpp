/*
 * Creates y from the given dimensions and, when a second output is wanted, a real matrix filled
 * from zi with its NaNs replaced.
 */
#include "sampleless_call.h"

#include <cmath>

#include "host_conversion.h"
#include "quantized_nan.h"

void returnStatesWithoutSamples(const mxArray* zi, int32_t nStates, int32_t nColumns, int ndims,
                                const mwSize* dims, int nlhs, mxArray* plhs[]) {
    plhs[0] = mxCreateNumericArray(ndims, dims, mxDOUBLE_CLASS, mxREAL);
    if (nlhs < 2) {
        return;
    }
    mxArray* states = mxCreateDoubleMatrix(nStates, nColumns, mxREAL);
    // Widened before multiplying, so the product is formed in 64 bits; 3 states by 0 columns give
    // 0, and zi is not read.
    const int64_t count = nStates > 0 && nColumns > 0 ? int64_t{nStates} * nColumns : 0;
    if (count > 0) {
        // A number holds a double exactly: the round trip of the kernels
        // changes only NaNs.
        const double* in = hostRealData(zi);
        double* out = mxGetPr(states);
        for (int64_t k = 0; k < count; ++k) {
            out[k] = std::isnan(in[k]) ? defaultNaN() : in[k];
        }
    }
    plhs[1] = states;
}
