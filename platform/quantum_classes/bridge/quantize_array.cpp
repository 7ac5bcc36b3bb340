#include "quantize_array.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "bridge_error.h"
#include "complex_output.h"
#include "format_quantizer.h"
#include "host_results.h"
#include "number.h"
#include "quantized_nan.h"

namespace {

// A NaN result carries the input NaN's sign and payload as the format keeps
// them: the number holds them as read, but the float roundings leave a NaN
// unnarrowed, so its pattern comes from quantizedNaN.
double nanResult(const formatQuantizer* format, double input) {
    return format != nullptr && std::isnan(input) ? quantizedNaN(format->settings(), input)
                                                  : defaultNaN();
}

void quantizeInto(quantizer& q, const double* in, double* out, std::size_t count) {
    const auto* format = dynamic_cast<const formatQuantizer*>(&q);
    number value;
    for (std::size_t i = 0; i < count; ++i) {
        value = in[i];
        q.quantize(value);
        const double result = value.todouble();
        out[i] = std::isnan(result) ? nanResult(format, in[i]) : result;
    }
}

// Octave narrows a complex result whose imaginary parts are all zero to a
// real one when it takes it over; such a result goes over as an Octave
// complex value, which it keeps.
mxArray* keptComplex(mxArray* y, std::size_t count) {
    const double* im = mxGetPi(y);
    for (std::size_t i = 0; i < count; ++i)
        if (im[i] != 0)
            return y;
    const mwSize ndims = mxGetNumberOfDimensions(y);
    const std::vector<std::int64_t> dims(mxGetDimensions(y), mxGetDimensions(y) + ndims);
    auto* kept = static_cast<mxArray*>(
        keptComplexArray(mxGetPr(y), im, static_cast<int>(ndims), dims.data()));
    mxDestroyArray(y);
    return kept;
}

} // namespace

mxArray* quantizeArray(quantizer& q, const mxArray* x) {
    if (!mxIsDouble(x) || mxIsSparse(x))
        throw bridgeError("quantum:badArgument", "quantize: x must be a full double array");
    const bool complex = mxIsComplex(x);
    mxArray* y = numericResult(mxGetNumberOfDimensions(x), mxGetDimensions(x), mxDOUBLE_CLASS,
                               complex ? mxCOMPLEX : mxREAL);
    const std::size_t count = mxGetNumberOfElements(x);
    quantizeInto(q, mxGetPr(x), mxGetPr(y), count);
    if (!complex)
        return y;
    quantizeInto(q, mxGetPi(x), mxGetPi(y), count);
    return keptComplex(y, count);
}
