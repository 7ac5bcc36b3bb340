// Running out of memory inside GMP and MPFR. Their allocation functions
// cannot report a failure: they must return memory or end the process, and
// no C++ exception may cross their frames. So during a call of the module a
// reserve of memory is held. When an allocation made through GMP fails, the
// reserve is given back, the allocation is retried (and succeeds), and the
// shortage is recorded; the call's next check, outside GMP, then throws
// std::bad_alloc, which ends the call with Octave's standard out-of-memory
// error once the call's working arrays are released.
//
// The reserve covers what GMP may allocate between two checks: the callers
// check often enough for that (see reserveCoveredBytes).
#pragma once

#include <cstddef>

// The reserve's size, and how much GMP may allocate between two checks.
constexpr std::size_t allocationReserveBytes = std::size_t{64} << 20;
constexpr std::size_t reserveCoveredBytes = allocationReserveBytes / 4;

// Holds the reserve for the lifetime of one call of the module: installs the
// allocation functions of GMP (and so of MPFR) the first time, takes the
// reserve (std::bad_alloc if memory is short already) and gives it back at
// the end of the call. Outside a call, an allocation that fails ends the
// process as GMP's own functions do.
class allocationReserve {
  public:
    allocationReserve();
    ~allocationReserve();
    allocationReserve(const allocationReserve&) = delete;
    allocationReserve& operator=(const allocationReserve&) = delete;
};

// Throws std::bad_alloc when GMP has drawn on the reserve since it was taken.
void checkAllocationReserve();
