#include "fixed_datapath_selection.h"

#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <unistd.h>

#include "allocation_reserve.h"
#include "column_threads.h"
#include "fixed_datapath.h"
#include "float_datapath.h"
#include "handed_over_array.h"
#include "host_conversion.h"
#include "interrupt_check.h"

namespace {

// Outputs of this many values or more are handed over without a copy.
constexpr int64_t handedOverFrom = 65536;

// A thread's least share of a call on the datapath, in samples: a sample
// costs some ten nanoseconds, so this is a few hundred microseconds, against
// the tens of microseconds that waking the threads, copying the quantizers
// and merging their counts cost.
constexpr int64_t samplesPerThread = 32768;
// The same for the float loop, whose samples cost two to three times as
// much: two columns of 8192 samples take 30% less time on two threads than
// on one, two of 4096 about 10%.
constexpr int64_t floatSamplesPerThread = 8192;

const double* imaginaryOf(const mxArray* array) {
    return isComplexHostArray(array) ? mxGetPi(array) : nullptr;
}

} // namespace

pathSwitches readPathSwitches() {
    // The first entry of a name is its value, as getenv finds it.
    constexpr char prefix[] = "MORVIK_";
    constexpr size_t prefixLength = sizeof(prefix) - 1;
    pathSwitches switches;
    bool generalSeen = false;
    bool reportSeen = false;
    for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
        if ((*entry)[0] != 'M' || std::strncmp(*entry, prefix, prefixLength) != 0) {
            continue;
        }
        const char* name = *entry + prefixLength;
        if (!generalSeen && std::strncmp(name, "GENERAL_PATH=", 13) == 0) {
            generalSeen = true;
            switches.generalPath = std::strcmp(name + 13, "1") == 0;
        } else if (!reportSeen && std::strncmp(name, "REPORT_PATH=", 12) == 0) {
            reportSeen = true;
            switches.reportPath = std::strcmp(name + 12, "1") == 0;
        }
    }
    return switches;
}

servedPath filterOnFixedDatapath(const quantizerRoles& roles, const fixedDatapathCall& call,
                                 int nlhs, mxArray* plhs[]) {
    if (call.forceGeneral) {
        return servedPath{servingPath::generalKernels, fallbackReason::forced};
    }
    armAllocationReserve();
    datapathInputs in{};
    in.bRe = hostRealData(call.numeric[0]);
    in.bIm = imaginaryOf(call.numeric[0]);
    in.aRe = hostRealData(call.numeric[1]);
    in.aIm = imaginaryOf(call.numeric[1]);
    if (call.xInterleaved != nullptr) {
        in.xRe = call.xInterleaved;
        in.xIm = call.xInterleaved + 1;
        in.inputStride = 2;
    } else {
        in.xRe = hostRealData(call.numeric[2]);
        in.xIm = imaginaryOf(call.numeric[2]);
    }
    in.ziRe = hostRealData(call.numeric[3]);
    in.ziIm = imaginaryOf(call.numeric[3]);
    // The complex cases hold complex states whatever zi is.
    in.complexCoefficients = call.complexCoefficients;
    in.complexInput = call.complexInput;
    in.complexStates = call.complexCoefficients || call.complexInput || call.complexStates;
    if (!in.complexCoefficients) {
        in.bIm = in.aIm = nullptr;
    }
    if (!in.complexInput) {
        in.xIm = nullptr;
    }
    in.nb = call.nb;
    in.na = call.na;
    in.nSamples = call.nSamples;
    in.nStates = call.nStates;
    in.nColumns = call.nColumns;
    in.trace = call.trace;
    // A call with a float role is the float loop's to serve or decline, any
    // other the fixed-point datapath's. Threads for the columns, which on
    // the datapath also read the input while planning.
    const bool floatCall = isFloatLoopCall(roles);
    const int32_t threads =
        call.trace ? 1
                   : threadsForColumns(roles, call.nColumns, call.nSamples,
                                       floatCall ? floatSamplesPerThread : samplesPerThread);
    datapathPlanning planning;
    floatPlanning floatPlanned;
    if (floatCall) {
        // The float loop reads x's parts apart.
        if (in.inputStride != 1) {
            in.xRe = mxGetPr(call.numeric[2]);
            in.xIm = imaginaryOf(call.numeric[2]);
            in.inputStride = 1;
        }
        floatPlanned = planFloatDatapath(in, roles);
        if (!floatPlanned.plan) {
            return floatPlanned.served;
        }
    } else {
        planning =
            planFixedDatapath(in, roles, checkBetweenBlocks, inputReading{threads, runOnThreads});
        if (!planning.plan) {
            return planning.served;
        }
    }

    // Real outputs of many values are handed over without Octave's copy;
    // for small ones the copy costs less than the handover.
    const mxComplexity complexity = in.complexStates ? mxCOMPLEX : mxREAL;
    const bool handOver =
        !in.complexStates && static_cast<int64_t>(call.nSamples) * call.nColumns >= handedOverFrom;
    const bool handOverTrace = !in.complexStates && call.trace && call.nSamples >= handedOverFrom;
    // The datapath writes a complex y interleaved, into the array handed
    // over.
    const bool complexHandOver = planning.plan && in.complexStates;
    std::optional<handedOverComplexArray> yComplex;
    std::optional<handedOverArray> yValues;
    std::optional<handedOverArray> statesValues;
    std::optional<handedOverArray> countValues;
    mxArray* y = nullptr;
    mxArray* states = nullptr;
    mxArray* counts = nullptr;
    if (complexHandOver && call.trace) {
        yComplex.emplace(call.ndims, call.dims); // the columns after the first stay zero
    } else if (complexHandOver) {
        yComplex.emplace(call.ndims, call.dims, handedOverArray::unwritten{});
    } else if (handOver && call.trace) {
        yValues.emplace(call.ndims, call.dims); // the columns after the first stay zero
    } else if (handOver) {
        yValues.emplace(call.ndims, call.dims, handedOverArray::unwritten{});
    } else {
        y = mxCreateNumericArray(call.ndims, call.dims, mxDOUBLE_CLASS, complexity);
    }
    if (handOverTrace) {
        statesValues.emplace(call.nStates, int64_t{call.nSamples} + 1);
        countValues.emplace(call.nSamples, 1);
    } else if (call.trace) {
        states = mxCreateDoubleMatrix(call.nStates, call.nSamples + 1, complexity);
        counts = mxCreateDoubleMatrix(call.nSamples, 1, mxREAL);
    } else if (nlhs >= 2) {
        states = mxCreateDoubleMatrix(call.nStates, call.nColumns, complexity);
    }
    datapathOutputs out{};
    if (yComplex) {
        out.yRe = yComplex->data();
        out.yIm = out.yRe + 1;
        out.outputStride = 2;
    } else {
        out.yRe = yValues ? yValues->data() : mxGetPr(y);
        out.yIm = in.complexStates ? mxGetPi(y) : nullptr;
    }
    if (statesValues) {
        out.statesRe = statesValues->data();
    } else if (states != nullptr) {
        out.statesRe = mxGetPr(states);
        out.statesIm = in.complexStates ? mxGetPi(states) : nullptr;
    }
    if (countValues) {
        out.counts = countValues->data();
    } else {
        out.counts = counts != nullptr ? mxGetPr(counts) : nullptr;
    }
    servedPath served = floatCall ? floatPlanned.served : planning.served;
    if (floatCall) {
        served.threads = filterColumnsOnThreads(
            roles, call.nColumns, threads,
            [&](const quantizerRoles& shareRoles, int32_t first, int32_t count, int32_t sharing) {
                if (sharing == 1) {
                    runFloatDatapath(*floatPlanned.plan, out, checkBetweenBlocks);
                    return;
                }
                const floatPlanPointer share =
                    floatPlanOfColumns(*floatPlanned.plan, shareRoles, first, count);
                runFloatDatapath(*share, outputsOfColumns(out, in, first), checkBetweenBlocks);
            });
    } else {
        served.threads = filterColumnsOnThreads(
            roles, call.nColumns, threads,
            [&](const quantizerRoles& shareRoles, int32_t first, int32_t count, int32_t sharing) {
                if (sharing == 1) {
                    runFixedDatapath(*planning.plan, out, checkBetweenBlocks);
                    return;
                }
                const datapathPlanPointer share =
                    planOfColumns(*planning.plan, shareRoles, first, count);
                runFixedDatapath(*share, outputsOfColumns(out, in, first), checkBetweenBlocks);
            });
    }

    if (in.complexStates) {
        y = yComplex ? static_cast<mxArray*>(yComplex->handOver()) : keptComplex(y);
        states = states != nullptr ? keptComplex(states) : nullptr;
    }
    if (yValues) {
        y = static_cast<mxArray*>(yValues->handOver());
    }
    if (statesValues) {
        states = static_cast<mxArray*>(statesValues->handOver());
        counts = static_cast<mxArray*>(countValues->handOver());
    }
    plhs[0] = y;
    if (states != nullptr) {
        plhs[1] = states;
    }
    if (counts != nullptr) {
        plhs[2] = counts;
    }
    return served;
}

void reportServedPath(const std::optional<servedPath>& served) {
    if (served) {
        setenv("MORVIK_SERVED_PATH", nameOf(*served), 1);
        setenv("MORVIK_SERVED_THREADS", std::to_string(served->threads).c_str(), 1);
    } else {
        unsetenv("MORVIK_SERVED_PATH");
        unsetenv("MORVIK_SERVED_THREADS");
    }
}
