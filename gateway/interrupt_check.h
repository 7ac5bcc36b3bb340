// Ctrl-C during a long call. Octave's signal handler only records an
// interrupt; code that runs long must look for it. Every loop of a call
// over samples calls checkForInterrupt() after each block of at most
// samplesBetweenInterruptChecks samples, at a point where the quantizers'
// counts already include the samples done (a datapath that counts in bulk
// adds its counts first), so that an interrupt leaves them as far as they
// got.
//
// Octave's interrupt state belongs to the host's thread. On a worker thread
// that filters some of a call's columns (column_threads.h) the same checks
// look instead at the call's stop request, which the host's thread raises
// when it sees Ctrl-C or another thread fails.
#pragma once

#include <atomic>
#include <cstdint>

// When the user has interrupted since the last check, throws Octave's own
// interrupt exception. It unwinds through the call (releasing every working
// array; outputs already stored are discarded by Octave) and ends the call
// as Octave ends an interrupted builtin. Quantizer counts keep what the
// quantize calls made before it. Otherwise returns at once (one load and a
// test), so it may be called often. On a worker thread: throws callStopped
// when the call's stop request is raised.
void checkForInterrupt();

// The check of every loop between blocks of samples (the general kernels'
// column drivers and the fixed-point datapath alike): a shortage that GMP
// met since the last check (std::bad_alloc, see allocation_reserve.h), then
// Ctrl-C.
void checkBetweenBlocks();

// How many samples a driver filters between two checks: a few thousand, so
// that even the slowest datapath answers Ctrl-C well within 0.1 s.
constexpr std::int32_t samplesBetweenInterruptChecks = 4096;

// What a worker thread's check throws once its call is being ended from
// elsewhere; it never leaves the worker.
struct callStopped {};

// While it lives, the checks of this thread (a worker's) look at stop, not
// at Octave's interrupt state.
class workerChecks {
  public:
    explicit workerChecks(const std::atomic<bool>& stop);
    ~workerChecks();
    workerChecks(const workerChecks&) = delete;
    workerChecks& operator=(const workerChecks&) = delete;
};
