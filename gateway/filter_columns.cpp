/*
 * Runs a call's columns through the drivers in column_drivers.h and converts the resulting states
 * to host matrices. The five overloads differ only in element types and forward to
 * filterColumnsOf, which picks one of two paths. The normal path splits the columns among threads,
 * each working in place on its own stretch of y and zi; the trace path filters column 0 on the
 * calling thread and records the states after each sample. Both overwrite zi, so it must hold the
 * initial states on entry.
 */
#include "filter_columns.h"

#include "column_drivers.h"
#include "column_threads.h"
#include "host_conversion.h"

namespace {

// A thread's least share of a call on the general kernels, in samples: a
// sample costs a few hundred nanoseconds at least, so this is about a
// millisecond, against the tens of microseconds that waking the threads,
// copying the quantizers and merging their counts cost.
constexpr int64_t samplesPerThread = 4096;

// The shares run at once without a lock: y and zi are written only within a share's own columns,
// while b, a and x are only read.
template <typename State, typename Coefficient, typename Sample>
int32_t filterEveryColumn(const quantizerRoles& roles, workingArray<State>& y,
                          workingArray<State>& zi, const workingArray<Coefficient>& b,
                          const workingArray<Coefficient>& a, const workingArray<Sample>& x,
                          int32_t nb, int32_t na, int32_t nSamples, int32_t nStates,
                          int32_t nColumns, mxArray** secondOutput) {
    const int32_t threads = threadsForColumns(roles, nColumns, nSamples, samplesPerThread);
    filterColumnsOnThreads(
        roles, nColumns, threads,
        [&](const quantizerRoles& shareRoles, int32_t first, int32_t count, int32_t sharing) {
            // Offsets are 64-bit since they count elements, not columns. With 100 samples and 3
            // states per column, a share that starts at column 4 begins at sample 400 and state
            // 12.
            const int64_t samples = static_cast<int64_t>(first) * nSamples;
            const int64_t states = static_cast<int64_t>(first) * nStates;
            filterColumnsInPlace(shareRoles, y.data() + samples, zi.data() + states, b.data(),
                                 a.data(), x.data() + samples, nb, na, nSamples, nStates, count,
                                 sharing);
        });
    // All shares have returned by now, so zi holds the final states; if one threw, this is not
    // reached and *secondOutput stays as it was.
    if (secondOutput != nullptr) {
        *secondOutput = hostMatrixFrom(zi, nStates, nColumns);
    }
    return threads;
}

// Both output pointers are written without a null test, so the caller must supply them in trace
// mode, even though the normal path accepts a null secondOutput.
template <typename State, typename Coefficient, typename Sample>
void traceFirstColumn(const quantizerRoles& roles, workingArray<State>& y, workingArray<State>& zi,
                      const workingArray<Coefficient>& b, const workingArray<Coefficient>& a,
                      const workingArray<Sample>& x, int32_t nb, int32_t na, int32_t nSamples,
                      int32_t nStates, mxArray** thirdOutput, mxArray** secondOutput) {
    // One group of states on entry and one after each sample: 3 states and 100 samples take 303
    // values, delivered as a 3-by-101 matrix.
    workingArray<State> history((nSamples + 1) * nStates);
    *thirdOutput = mxCreateDoubleMatrix(nSamples, 1, mxREAL);
    // The counts go straight into the host matrix made above, while the states pass through
    // history and are converted once the column is done.
    traceColumnInPlace(roles, y.data(), zi.data(), b.data(), a.data(), x.data(), nb, na, nSamples,
                       nStates, history.data(), mxGetPr(*thirdOutput));
    *secondOutput = hostMatrixFrom(history, nStates, nSamples + 1);
}

// State is deduced from y and zi, Coefficient from b and a, and Sample from x, so the two arrays
// of each pair must share an element type.
template <typename State, typename Coefficient, typename Sample>
int32_t filterColumnsOf(const quantizerRoles& roles, workingArray<State>& y,
                        workingArray<State>& zi, const workingArray<Coefficient>& b,
                        const workingArray<Coefficient>& a, const workingArray<Sample>& x,
                        int32_t nb, int32_t na, int32_t nSamples, int32_t nStates, int32_t nColumns,
                        bool trace, mxArray** thirdOutput, mxArray** secondOutput) {
    if (trace) {
        traceFirstColumn(roles, y, zi, b, a, x, nb, na, nSamples, nStates, thirdOutput,
                         secondOutput);
        return 1;
    }
    return filterEveryColumn(roles, y, zi, b, a, x, nb, na, nSamples, nStates, nColumns,
                             secondOutput);
}

} // namespace

int32_t filterColumns(const quantizerRoles& roles, numberArray& y, numberArray& zi,
                      const numberArray& b, const numberArray& a, const numberArray& x, int32_t nb,
                      int32_t na, int32_t nSamples, int32_t nStates, int32_t nColumns, bool trace,
                      mxArray** thirdOutput, mxArray** secondOutput) {
    return filterColumnsOf(roles, y, zi, b, a, x, nb, na, nSamples, nStates, nColumns, trace,
                           thirdOutput, secondOutput);
}

int32_t filterColumns(const quantizerRoles& roles, cnumberArray& y, cnumberArray& zi,
                      const cnumberArray& b, const cnumberArray& a, const cnumberArray& x,
                      int32_t nb, int32_t na, int32_t nSamples, int32_t nStates, int32_t nColumns,
                      bool trace, mxArray** thirdOutput, mxArray** secondOutput) {
    return filterColumnsOf(roles, y, zi, b, a, x, nb, na, nSamples, nStates, nColumns, trace,
                           thirdOutput, secondOutput);
}

int32_t filterColumns(const quantizerRoles& roles, cnumberArray& y, cnumberArray& zi,
                      const cnumberArray& b, const cnumberArray& a, const numberArray& x,
                      int32_t nb, int32_t na, int32_t nSamples, int32_t nStates, int32_t nColumns,
                      bool trace, mxArray** thirdOutput, mxArray** secondOutput) {
    return filterColumnsOf(roles, y, zi, b, a, x, nb, na, nSamples, nStates, nColumns, trace,
                           thirdOutput, secondOutput);
}

int32_t filterColumns(const quantizerRoles& roles, cnumberArray& y, cnumberArray& zi,
                      const numberArray& b, const numberArray& a, const cnumberArray& x, int32_t nb,
                      int32_t na, int32_t nSamples, int32_t nStates, int32_t nColumns, bool trace,
                      mxArray** thirdOutput, mxArray** secondOutput) {
    return filterColumnsOf(roles, y, zi, b, a, x, nb, na, nSamples, nStates, nColumns, trace,
                           thirdOutput, secondOutput);
}

// Among the inputs only zi is complex here, yet y is too, because State covers both.
int32_t filterColumns(const quantizerRoles& roles, cnumberArray& y, cnumberArray& zi,
                      const numberArray& b, const numberArray& a, const numberArray& x, int32_t nb,
                      int32_t na, int32_t nSamples, int32_t nStates, int32_t nColumns, bool trace,
                      mxArray** thirdOutput, mxArray** secondOutput) {
    return filterColumnsOf(roles, y, zi, b, a, x, nb, na, nSamples, nStates, nColumns, trace,
                           thirdOutput, secondOutput);
}
