#include "filter_columns.h"

#include <algorithm>

#include "allocation_reserve.h"
#include "df2.h"
#include "host_conversion.h"
#include "interrupt_check.h"

namespace {

int32_t eventAdvance(int32_t before, int32_t after) {
    return static_cast<int32_t>(static_cast<uint32_t>(after) - static_cast<uint32_t>(before));
}

// How many samples may run between two checks: at most the interrupt
// check's block, and few enough that what GMP allocates for them stays
// within the allocation reserve. A sample stores a value in y and may
// enlarge each state (two values each when complex); a stored value is
// quantized, so it is never wider than the division precision, and
// temporaries of that size come and go.
int32_t samplesBetweenChecks(int32_t nStates) {
    const std::size_t valueBytes = static_cast<std::size_t>(number::divisionPrecision()) / 8 + 64;
    const std::size_t sampleBytes = 2 * (static_cast<std::size_t>(nStates) + 4) * valueBytes;
    const std::size_t samples = reserveCoveredBytes / sampleBytes;
    return static_cast<int32_t>(
        std::max<std::size_t>(1, std::min<std::size_t>(samples, samplesBetweenInterruptChecks)));
}

// One column, in blocks of samples with the checks after each: a df2 call
// over n samples equals consecutive calls over parts of them, on the same
// states. A column without samples still calls df2 once, which checks zi's
// length.
template <typename State, typename Coefficient, typename Sample>
void filterColumn(const quantizerRoles& roles, State* y, State* zi, const Coefficient* b,
                  const Coefficient* a, const Sample* x, int32_t nb, int32_t na, int32_t nSamples,
                  int32_t nStates) {
    const int32_t blockLength = samplesBetweenChecks(nStates);
    int32_t done = 0;
    do {
        const int32_t block = std::min(blockLength, nSamples - done);
        df2(roles, y + done, zi, b, a, x + done, nb, na, block, nStates);
        done += block;
        checkBetweenBlocks();
    } while (done < nSamples);
}

template <typename State, typename Coefficient, typename Sample>
void filterEveryColumn(const quantizerRoles& roles, workingArray<State>& y, workingArray<State>& zi,
                       const workingArray<Coefficient>& b, const workingArray<Coefficient>& a,
                       const workingArray<Sample>& x, int32_t nb, int32_t na, int32_t nSamples,
                       int32_t nStates, int32_t nColumns, mxArray** secondOutput) {
    for (int32_t i = 0; i < nColumns; ++i) {
        const int64_t samplesStart = static_cast<int64_t>(i) * nSamples;
        const int64_t statesStart = static_cast<int64_t>(i) * nStates;
        filterColumn(roles, y.data() + samplesStart, zi.data() + statesStart, b.data(), a.data(),
                     x.data() + samplesStart, nb, na, nSamples, nStates);
    }
    if (secondOutput != nullptr) {
        *secondOutput = hostMatrixFrom(zi, nStates, nColumns);
    }
}

template <typename State, typename Coefficient, typename Sample>
void traceFirstColumn(const quantizerRoles& roles, workingArray<State>& y, workingArray<State>& zi,
                      const workingArray<Coefficient>& b, const workingArray<Coefficient>& a,
                      const workingArray<Sample>& x, int32_t nb, int32_t na, int32_t nSamples,
                      int32_t nStates, mxArray** thirdOutput, mxArray** secondOutput) {
    workingArray<State> history((nSamples + 1) * nStates);
    const int32_t blockLength = samplesBetweenChecks(nStates);
    *thirdOutput = mxCreateDoubleMatrix(nSamples, 1, mxREAL);
    double* counts = mxGetPr(*thirdOutput);
    for (int32_t k = 0; k < nStates; ++k) {
        history[k] = zi[k];
    }
    for (int32_t j = 0; j < nSamples; ++j) {
        const int32_t before = roles.countedEvents();
        df2(roles, y.data() + j, zi.data(), b.data(), a.data(), x.data() + j, nb, na, 1, nStates);
        for (int32_t k = 0; k < nStates; ++k) {
            history[(j + 1) * nStates + k] = zi[k];
        }
        counts[j] = eventAdvance(before, roles.countedEvents());
        if ((j + 1) % blockLength == 0) {
            checkBetweenBlocks();
        }
    }
    *secondOutput = hostMatrixFrom(history, nStates, nSamples + 1);
}

template <typename State, typename Coefficient, typename Sample>
void filterColumnsOf(const quantizerRoles& roles, workingArray<State>& y, workingArray<State>& zi,
                     const workingArray<Coefficient>& b, const workingArray<Coefficient>& a,
                     const workingArray<Sample>& x, int32_t nb, int32_t na, int32_t nSamples,
                     int32_t nStates, int32_t nColumns, bool trace, mxArray** thirdOutput,
                     mxArray** secondOutput) {
    if (trace) {
        traceFirstColumn(roles, y, zi, b, a, x, nb, na, nSamples, nStates, thirdOutput,
                         secondOutput);
    } else {
        filterEveryColumn(roles, y, zi, b, a, x, nb, na, nSamples, nStates, nColumns, secondOutput);
    }
}

} // namespace

void filterColumns(const quantizerRoles& roles, numberArray& y, numberArray& zi,
                   const numberArray& b, const numberArray& a, const numberArray& x, int32_t nb,
                   int32_t na, int32_t nSamples, int32_t nStates, int32_t nColumns, bool trace,
                   mxArray** thirdOutput, mxArray** secondOutput) {
    filterColumnsOf(roles, y, zi, b, a, x, nb, na, nSamples, nStates, nColumns, trace, thirdOutput,
                    secondOutput);
}

void filterColumns(const quantizerRoles& roles, cnumberArray& y, cnumberArray& zi,
                   const cnumberArray& b, const cnumberArray& a, const cnumberArray& x, int32_t nb,
                   int32_t na, int32_t nSamples, int32_t nStates, int32_t nColumns, bool trace,
                   mxArray** thirdOutput, mxArray** secondOutput) {
    filterColumnsOf(roles, y, zi, b, a, x, nb, na, nSamples, nStates, nColumns, trace, thirdOutput,
                    secondOutput);
}

void filterColumns(const quantizerRoles& roles, cnumberArray& y, cnumberArray& zi,
                   const cnumberArray& b, const cnumberArray& a, const numberArray& x, int32_t nb,
                   int32_t na, int32_t nSamples, int32_t nStates, int32_t nColumns, bool trace,
                   mxArray** thirdOutput, mxArray** secondOutput) {
    filterColumnsOf(roles, y, zi, b, a, x, nb, na, nSamples, nStates, nColumns, trace, thirdOutput,
                    secondOutput);
}

void filterColumns(const quantizerRoles& roles, cnumberArray& y, cnumberArray& zi,
                   const numberArray& b, const numberArray& a, const cnumberArray& x, int32_t nb,
                   int32_t na, int32_t nSamples, int32_t nStates, int32_t nColumns, bool trace,
                   mxArray** thirdOutput, mxArray** secondOutput) {
    filterColumnsOf(roles, y, zi, b, a, x, nb, na, nSamples, nStates, nColumns, trace, thirdOutput,
                    secondOutput);
}

void filterColumns(const quantizerRoles& roles, cnumberArray& y, cnumberArray& zi,
                   const numberArray& b, const numberArray& a, const numberArray& x, int32_t nb,
                   int32_t na, int32_t nSamples, int32_t nStates, int32_t nColumns, bool trace,
                   mxArray** thirdOutput, mxArray** secondOutput) {
    filterColumnsOf(roles, y, zi, b, a, x, nb, na, nSamples, nStates, nColumns, trace, thirdOutput,
                    secondOutput);
}
