// mexFunction: the module's entry point, called by the host for every call
// of morvik(b, a, x, zi, q5, ..., q10). It checks the call, binds the six
// quantizers to the call's roles, installs the working precision and,
// unless the fixed-point datapath or the float loop serves the call (or it
// is a real call without samples, sampleless_call.h), converts the numeric
// arguments into working arrays, runs the column driver of the call's
// arithmetic case and returns y in x's shape.
//
// Errors are thrown as filterError and caught here; the host's error call,
// with the error's identifier (morvik:internal for any other exception), is
// made only after every working array has been released, since it does not
// return. Octave's own exceptions (an error raised inside an Octave call,
// an interrupt) and std::bad_alloc pass through unchanged once the working
// arrays are released: Octave reports them as it reports its own.
#include <quit.h>

#include <cstdint>
#include <limits>
#include <new>
#include <optional>
#include <string>
#include <type_traits>

#include "allocation_reserve.h"
#include "arithmetic_case.h"
#include "bind_quantizer.h"
#include "filter_columns.h"
#include "filter_error.h"
#include "fixed_datapath_selection.h"
#include "format_quantizer.h"
#include "host_array_view.h"
#include "host_conversion.h"
#include "host_interface.h"
#include "in_place_input.h"
#include "quantizer_roles.h"
#include "sampleless_call.h"
#include "working_array.h"

namespace {

// What the gateway measures of b, a, x and zi, before any check on them.
struct callShape {
    mwSize nb;
    mwSize na;
    mwSize nSamples;
    mwSize nStates;
    mwSize nColumns;
    int ndims;          // x's number of dimensions, for y
    const mwSize* dims; // x's dimension list, for y
    bool complexCoefficients;
    bool complexInput;
    bool complexStates;
};

// The counts handed to the driver, once they are known to fit int32.
struct callCounts {
    int32_t nb;
    int32_t na;
    int32_t nSamples;
    int32_t nStates;
    int32_t nColumns;
};

// Arrays of up to this many dimensions have theirs read in place.
constexpr int inPlaceDimensions = 8;

// The product of the dimensions after the first, as mxGetN counts columns.
mwSize columnsOf(const mwSize* dims, int count) {
    mwSize columns = 1;
    for (int k = 1; k < count; ++k) {
        columns *= dims[k];
    }
    return columns;
}

bool fitsInt32(mwSize count) {
    return count >= 0 && count <= std::numeric_limits<int32_t>::max();
}

// Both factors fit int32, so their product cannot overflow 64 bits.
bool productFitsInt32(mwSize m, mwSize n) {
    return fitsInt32(m) && fitsInt32(n) && fitsInt32(m * n);
}

bool isFullDouble(const mxArray* array) {
    return mxIsDouble(array) && !mxIsSparse(array);
}

// The checks that keep the conversions and kernels within their arrays.
callCounts checkedCounts(const mxArray* const numeric[4], const callShape& shape, bool trace) {
    for (int k = 0; k < 4; ++k) {
        if (!isFullDouble(numeric[k])) {
            throw filterError("morvik:notFullDouble", "B, A, X and ZI must be full double arrays.");
        }
    }
    if (shape.nb == 0 || shape.na == 0) {
        throw filterError("morvik:emptyCoefficients", "B and A must not be empty.");
    }
    const bool fits = fitsInt32(shape.nb) && fitsInt32(shape.na) &&
                      productFitsInt32(shape.nSamples, shape.nColumns) &&
                      productFitsInt32(shape.nStates, shape.nColumns) &&
                      (!trace || productFitsInt32(shape.nSamples + 1, shape.nStates));
    if (!fits) {
        throw filterError("morvik:tooLarge", "Arrays are too large.");
    }
    if (trace && shape.nColumns == 0) {
        throw filterError("morvik:traceColumns", "Trace mode needs at least one column of X.");
    }
    return callCounts{static_cast<int32_t>(shape.nb), static_cast<int32_t>(shape.na),
                      static_cast<int32_t>(shape.nSamples), static_cast<int32_t>(shape.nStates),
                      static_cast<int32_t>(shape.nColumns)};
}

// The five working arrays of a call. They are made in the order b, a, x, zi,
// y and, being declared in the opposite order, released in the order b, a,
// x, zi, y, on every way out of the call.
template <typename Coefficient, typename Sample, typename State> struct workingArrays {
    workingArray<State> y;
    workingArray<State> zi;
    workingArray<Sample> x;
    workingArray<Coefficient> a;
    workingArray<Coefficient> b;
};

// Returns how many threads filtered the columns.
template <typename Coefficient, typename Sample, typename State>
int32_t runArithmeticCase(const quantizerRoles& roles, const mxArray* const numeric[4],
                          const callShape& shape, const callCounts& counts, bool trace, int nlhs,
                          mxArray* plhs[]) {
    armAllocationReserve();
    workingArrays<Coefficient, Sample, State> arrays;
    arrays.b = arrayFromHost<Coefficient>(numeric[0], counts.nb, 1);
    arrays.a = arrayFromHost<Coefficient>(numeric[1], counts.na, 1);
    arrays.x = arrayFromHost<Sample>(numeric[2], counts.nSamples, counts.nColumns);
    arrays.zi = arrayFromHost<State>(numeric[3], counts.nStates, counts.nColumns);
    arrays.y = workingArray<State>(counts.nSamples * counts.nColumns);
    // Without a second output place the final states are not built.
    mxArray** secondOutput = nlhs >= 2 ? &plhs[1] : nullptr;
    mxArray** thirdOutput = trace ? &plhs[2] : nullptr;
    const int32_t threads = filterColumns(roles, arrays.y, arrays.zi, arrays.b, arrays.a, arrays.x,
                                          counts.nb, counts.na, counts.nSamples, counts.nStates,
                                          counts.nColumns, trace, thirdOutput, secondOutput);
    // b, a and x are released (in that order) before y is converted, so that
    // the input and the output are not held at once.
    arrays.b = workingArray<Coefficient>();
    arrays.a = workingArray<Coefficient>();
    arrays.x = workingArray<Sample>();
    plhs[0] = hostArrayFrom(arrays.y, shape.ndims, shape.dims);
    return threads;
}

// After the call, however it ends, the bound quantizers give back scratch
// that an unusually wide value of the call left large: each distinct object
// once, the quantizing roles through the casts that the roles already made.
struct quantizerScratchRelease {
    const quantizerRoles& roles;
    ~quantizerScratchRelease() {
        quantizer* const objects[] = {roles.multiplicandQuantizer, roles.productQuantizer,
                                      roles.sumQuantizer,          roles.coefficientQuantizer,
                                      roles.auxQuantizer1,         roles.auxQuantizer2};
        formatQuantizer* const formats[] = {roles.multiplicandFormat, roles.productFormat,
                                            roles.sumFormat};
        for (int k = 0; k < 6; ++k) {
            bool released = false;
            for (int j = 0; j < k && !released; ++j) {
                released = objects[j] == objects[k];
            }
            if (released) {
                continue;
            }
            formatQuantizer* format = k < 3 ? formats[k] : objects[k]->asFormat();
            if (format != nullptr) {
                format->releaseScratch();
            }
        }
        number::releaseCaches();
    }
};

// After the call, however it ends: the test-only report of what served it.
struct servedPathReport {
    bool enabled;
    std::optional<servedPath> served;
    ~servedPathReport() {
        if (enabled) {
            reportServedPath(served);
        }
    }
};

void filterCall(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
    const pathSwitches switches = readPathSwitches();
    servedPathReport report{switches.reportPath, std::nullopt};
    if (nrhs < 10) {
        throw filterError("morvik:nargin", "Incorrect number of inputs.");
    }
    if (nlhs > 3) {
        throw filterError("morvik:nargout", "Too many outputs.");
    }
    const bool trace = nlhs == 3;
    const mxArray* const numeric[4] = {prhs[0], prhs[1], prhs[2], prhs[3]};

    callShape shape{};
    // A complex x is read where Octave holds it, shape included, before
    // anything asks the MEX interface for it (in_place_input.h).
    const inPlaceInput input(prhs[2]);
    // Complexity first: in Octave 7.3 reading a complex argument's
    // dimensions before its imaginary data leaks 80 bytes per argument.
    const bool complexB = isComplexHostArray(prhs[0]);
    const bool complexA = isComplexHostArray(prhs[1]);
    shape.complexCoefficients = complexB || complexA;
    shape.complexInput = input.held() || isComplexHostArray(prhs[2]);
    shape.complexStates = isComplexHostArray(prhs[3]);
    shape.nb = static_cast<mwSize>(mxGetNumberOfElements(prhs[0]));
    shape.na = static_cast<mwSize>(mxGetNumberOfElements(prhs[1]));
    // x's dimensions as the complex input holds them, or read in place
    // (host_array_view.h) for a real x; zi's in place when real. A complex
    // argument's otherwise through the host interface, which has converted it.
    static_assert(std::is_same_v<mwSize, int64_t>, "dimensions are read as int64_t");
    mwSize xDims[inPlaceDimensions];
    const int xDimCount =
        shape.complexInput ? 0 : dimensionsInPlace(prhs[2], xDims, inPlaceDimensions);
    const bool xInPlace = xDimCount >= 2 && xDimCount <= inPlaceDimensions;
    if (input.held()) {
        shape.dims = input.dims();
        shape.nColumns = static_cast<mwSize>(input.columns());
        shape.ndims = input.ndims();
    } else if (xInPlace) {
        shape.dims = xDims;
        shape.nColumns = columnsOf(xDims, xDimCount);
        shape.ndims = xDimCount;
    } else {
        shape.dims = mxGetDimensions(prhs[2]);
        shape.nColumns = static_cast<mwSize>(mxGetN(prhs[2]));
        shape.ndims = static_cast<int>(mxGetNumberOfDimensions(prhs[2]));
    }
    shape.nSamples = shape.dims[0];
    mwSize ziDims[inPlaceDimensions];
    const int ziDimCount =
        shape.complexStates ? 0 : dimensionsInPlace(prhs[3], ziDims, inPlaceDimensions);
    const bool ziInPlace = ziDimCount >= 2 && ziDimCount <= inPlaceDimensions;
    shape.nStates = ziInPlace ? ziDims[0] : mxGetDimensions(prhs[3])[0];
    const mwSize ziColumns =
        ziInPlace ? columnsOf(ziDims, ziDimCount) : static_cast<mwSize>(mxGetN(prhs[3]));
    if (ziColumns != shape.nColumns) {
        throw filterError("morvik:dimensions", "Dimensions of X and ZI must match.");
    }

    const callCounts counts = checkedCounts(numeric, shape, trace);

    // Bound in the order of the arguments, which decides the error reported.
    quantizer* bound[6];
    bindQuantizers(prhs + 4, 6, bound);
    const quantizerRoles roles =
        bindRoles(*bound[0], *bound[1], *bound[2], *bound[3], *bound[4], *bound[5]);
    const quantizerScratchRelease scratchRelease{roles};
    // Every number of the call, on either path, is made at it.
    number::setDefaultPrecision(roles.workingPrecision, false);

    const fixedDatapathCall fixedCall{numeric,
                                      shape.complexCoefficients,
                                      shape.complexInput,
                                      shape.complexStates,
                                      counts.nb,
                                      counts.na,
                                      counts.nSamples,
                                      counts.nStates,
                                      counts.nColumns,
                                      shape.ndims,
                                      shape.dims,
                                      trace,
                                      switches.generalPath,
                                      input.held() ? input.interleaved() : nullptr};
    report.served = filterOnFixedDatapath(roles, fixedCall, nlhs, plhs);
    if (report.served->path != servingPath::generalKernels) {
        return;
    }
    const arithmeticCase arithmetic =
        selectArithmeticCase(shape.complexCoefficients, shape.complexInput, shape.complexStates);
    // A real call without samples: its outputs follow from zi alone
    // (sampleless_call.h); the general kernels, on one thread, would give
    // the same.
    if (report.served->reason == fallbackReason::tooFewSamples && counts.nSamples == 0 && !trace &&
        arithmetic == arithmeticCase::AllReal) {
        returnStatesWithoutSamples(prhs[3], counts.nStates, counts.nColumns, shape.ndims,
                                   shape.dims, nlhs, plhs);
        report.served->threads = 1;
        return;
    }
    // The general kernels read x through the MEX interface, whose separate
    // real and imaginary parts Octave makes on the first request: first, as
    // for the other arguments, before any working array.
    if (input.held()) {
        mxGetPi(prhs[2]);
    }
    switch (arithmetic) {
    case arithmeticCase::AllComplex:
        report.served->threads = runArithmeticCase<cnumber, cnumber, cnumber>(
            roles, numeric, shape, counts, trace, nlhs, plhs);
        break;
    case arithmeticCase::ComplexCoefficients:
        report.served->threads = runArithmeticCase<cnumber, number, cnumber>(
            roles, numeric, shape, counts, trace, nlhs, plhs);
        break;
    case arithmeticCase::ComplexInput:
        report.served->threads = runArithmeticCase<number, cnumber, cnumber>(
            roles, numeric, shape, counts, trace, nlhs, plhs);
        break;
    case arithmeticCase::ComplexStates:
        report.served->threads = runArithmeticCase<number, number, cnumber>(
            roles, numeric, shape, counts, trace, nlhs, plhs);
        break;
    case arithmeticCase::AllReal:
        report.served->threads = runArithmeticCase<number, number, number>(
            roles, numeric, shape, counts, trace, nlhs, plhs);
        break;
    }
}

} // namespace

extern "C" __attribute__((visibility("default"))) void
mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
    const char* identifier = "morvik:internal";
    std::string message;
    try {
        filterCall(nlhs, plhs, nrhs, prhs);
        return;
    } catch (const filterError& error) {
        identifier = error.identifier();
        message = error.what();
    } catch (const std::bad_alloc&) {
        // Out of memory: the working arrays are released already; the host
        // reports its standard failure.
        throw;
    } catch (const octave::execution_exception&) {
        throw; // an Octave error, with its own message and identifier
    } catch (const octave::interrupt_exception&) {
        throw; // Ctrl-C, found by checkForInterrupt()
    } catch (const std::exception& error) {
        message = error.what();
    }
    // Any other exception is the host's own way of ending the call and
    // passes through untouched.
    mexErrMsgIdAndTxt(identifier, "%s", message.c_str());
}
