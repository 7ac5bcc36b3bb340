// The column drivers' loops over states held by their caller: the gateway's
// working arrays converted from zi, or a filter object's own states, which
// live from call to call. Written once over the element types; every
// arithmetic case instantiates them with its df2 overload; every quantize
// call goes to the roles passed.
//
// filterColumnsInPlace runs df2 over nColumns columns, column j of x and y
// starting at j·nSamples and its states at j·nStates, in blocks of samples
// with the interrupt and allocation checks after each; threads is how many
// threads filter columns of the call at once (column_threads.h).
// traceColumnInPlace filters one column sample by sample and writes the
// state history ((nSamples + 1)·nStates values: the states on entry, then
// after each sample) and, per sample, the advance of the multiplicand,
// product and sum quantizers' event counts.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "allocation_reserve.h"
#include "df2.h"
#include "interrupt_check.h"
#include "number.h"
#include "quantizer_roles.h"

inline int32_t eventAdvance(int32_t before, int32_t after) {
    return static_cast<int32_t>(static_cast<uint32_t>(after) - static_cast<uint32_t>(before));
}

// How many samples may run between two checks: at most the interrupt
// check's block, and few enough that what GMP allocates for them, on each
// of the threads that share the call, stays within the allocation reserve.
// A sample stores a value in y and may enlarge each state (two values each
// when complex); a stored value is quantized, so it is never wider than the
// division precision, and temporaries of that size come and go.
inline int32_t samplesBetweenChecks(int32_t nStates, int32_t threads) {
    const std::size_t valueBytes = static_cast<std::size_t>(number::divisionPrecision()) / 8 + 64;
    const std::size_t sampleBytes = 2 * (static_cast<std::size_t>(nStates) + 4) * valueBytes;
    const std::size_t samples =
        reserveCoveredBytes / static_cast<std::size_t>(std::max(threads, 1)) / sampleBytes;
    return static_cast<int32_t>(
        std::max<std::size_t>(1, std::min<std::size_t>(samples, samplesBetweenInterruptChecks)));
}

// One column, in blocks of samples with the checks after each: a df2 call
// over n samples equals consecutive calls over parts of them, on the same
// states. A column without samples still calls df2 once, which checks zi's
// length.
template <typename State, typename Coefficient, typename Sample>
void filterColumnInBlocks(const quantizerRoles& roles, State* y, State* zi, const Coefficient* b,
                          const Coefficient* a, const Sample* x, int32_t nb, int32_t na,
                          int32_t nSamples, int32_t nStates, int32_t threads) {
    const int32_t blockLength = samplesBetweenChecks(nStates, threads);
    int32_t done = 0;
    do {
        const int32_t block = std::min(blockLength, nSamples - done);
        df2(roles, y + done, zi, b, a, x + done, nb, na, block, nStates);
        done += block;
        checkBetweenBlocks();
    } while (done < nSamples);
}

template <typename State, typename Coefficient, typename Sample>
void filterColumnsInPlace(const quantizerRoles& roles, State* y, State* zi, const Coefficient* b,
                          const Coefficient* a, const Sample* x, int32_t nb, int32_t na,
                          int32_t nSamples, int32_t nStates, int32_t nColumns,
                          int32_t threads = 1) {
    for (int32_t i = 0; i < nColumns; ++i) {
        const int64_t samplesStart = static_cast<int64_t>(i) * nSamples;
        const int64_t statesStart = static_cast<int64_t>(i) * nStates;
        filterColumnInBlocks(roles, y + samplesStart, zi + statesStart, b, a, x + samplesStart, nb,
                             na, nSamples, nStates, threads);
    }
}

template <typename State, typename Coefficient, typename Sample>
void traceColumnInPlace(const quantizerRoles& roles, State* y, State* zi, const Coefficient* b,
                        const Coefficient* a, const Sample* x, int32_t nb, int32_t na,
                        int32_t nSamples, int32_t nStates, State* history, double* counts) {
    const int32_t blockLength = samplesBetweenChecks(nStates, 1);
    for (int32_t k = 0; k < nStates; ++k) {
        history[k] = zi[k];
    }
    for (int32_t j = 0; j < nSamples; ++j) {
        const int32_t before = roles.countedEvents();
        df2(roles, y + j, zi, b, a, x + j, nb, na, 1, nStates);
        for (int32_t k = 0; k < nStates; ++k) {
            history[(j + 1) * nStates + k] = zi[k];
        }
        counts[j] = eventAdvance(before, roles.countedEvents());
        if ((j + 1) % blockLength == 0) {
            checkBetweenBlocks();
        }
    }
}
