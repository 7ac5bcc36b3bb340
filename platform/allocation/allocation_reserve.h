// Running out of memory inside GMP and MPFR. Their allocation functions
// cannot report a failure: they must return memory or end the process, and
// no C++ exception may cross their frames. So a reserve of memory is held.
// When an allocation made through GMP fails, a piece of the reserve is given
// back, the allocation is retried (and succeeds), and the shortage is
// recorded; the call's next check, outside GMP, then throws std::bad_alloc,
// which ends the call with Octave's standard out-of-memory error once the
// call's working arrays are released.
//
// The reserve covers what GMP may allocate between two checks: the callers
// check often enough for that (see reserveCoveredBytes). One reserve serves
// every thread: a call whose columns run on several threads checks so often
// that what all of them allocate between their checks stays within it, and
// a shortage met on any thread is seen by every thread's next check.
#pragma once

#include <cstddef>

// The reserve's size, and how much GMP may allocate between two checks, on
// all of a call's threads together.
constexpr std::size_t allocationReserveBytes = std::size_t{64} << 20;
constexpr std::size_t reserveCoveredBytes = allocationReserveBytes / 4;

// At the start of each call of the module, on the host's thread: installs
// the allocation functions of GMP (and so of MPFR) the first time, and takes
// the reserve unless it is held already (std::bad_alloc if memory is short
// even for that). The reserve stays held between calls, as untouched address
// space, so that a call costs no allocation of its own; an allocation that
// fails between calls (in another module using GMP) draws on it as well, and
// the next call takes a new one. Once the reserve is spent, an allocation that
// fails ends the process as GMP's own functions do.
void armAllocationReserve();

// Throws std::bad_alloc when GMP has drawn on the reserve since it was taken,
// on whichever thread; safe to call from any thread.
void checkAllocationReserve();
