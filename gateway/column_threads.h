// Columns on several threads. The columns of a normal-mode call are
// independent, so a call with several columns and enough samples spreads
// them over threads of the module's pool (worker_pool.h), on the general
// kernels, the fixed-point datapath and the float loop alike; trace mode,
// one column, stays on the host's thread.
//
// Each thread filters one contiguous share of the columns with quantizer
// objects of its own (workerRoles), at the call's working precision, and its
// checks between blocks look at the call's stop request (interrupt_check.h).
// The host's thread waits, polling Octave for Ctrl-C every few milliseconds;
// Ctrl-C, or a failure on any thread (std::bad_alloc from the allocation
// reserve, an error of the kernels), raises the stop request, and every
// thread ends at its next check, within one block of samples. Then, however
// the shares ended, each thread's counts and range logs merge into the
// call's objects in the order of the columns, so that results, counters and
// logs are those of one thread, and the call ends as it would have on one
// thread: with the failure of the first share that failed, else with the
// interrupt the host's thread saw.
//
// The number of threads: MORVIK_THREADS when it holds a whole number from 1
// to 1024, else the cores the process may run on. morvikthreads (n) sets it
// from Octave. Read only by calls large enough to take threads. For tests
// only, MORVIK_SAMPLES_PER_THREAD, a whole number from 1 on, replaces the
// least share of a thread that each path has measured, so that small calls
// take threads too.
#pragma once

#include <cstdint>
#include <functional>

#include "quantizer_roles.h"

// The thread count that MORVIK_THREADS or the machine gives.
int32_t configuredThreads();

// How many threads a normal-mode call of nColumns columns of nSamples
// samples takes: one when it has a single column, when its quantizing roles
// cannot be copied, or when it has less work than two threads of
// samplesPerThread samples each; otherwise the configured count, at most one
// per column and per samplesPerThread samples, and at most what the pool
// can give.
int32_t threadsForColumns(const quantizerRoles& roles, int32_t nColumns, int32_t nSamples,
                          int64_t samplesPerThread);

// Runs share(0), ..., share(threads - 1) at once, each on a thread of the
// pool (threads at most what threadsForColumns gave), with the checks and
// the ending described above and the host's default precision, and
// returns once all have returned; then rethrows the first share's failure,
// else the interrupt. With one thread, share(0) runs on the host's thread.
void runOnThreads(int32_t threads, const std::function<void(int32_t share)>& share);

// Filters the columns [firstColumn, firstColumn + columnCount) of the call
// with roles; threads is how many threads share the call (and its
// allocation reserve).
using columnShare = std::function<void(const quantizerRoles& roles, int32_t firstColumn,
                                       int32_t columnCount, int32_t threads)>;

// Filters the call's nColumns columns in `threads` contiguous shares, each
// on a thread of its own with copies of the quantizers, and merges the
// copies' counts and logs as above, however the shares end. With one
// thread the whole call is one share on the host's thread, with the call's
// own roles. Returns threads.
int32_t filterColumnsOnThreads(const quantizerRoles& roles, int32_t nColumns, int32_t threads,
                               const columnShare& filter);
