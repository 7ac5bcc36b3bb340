// Ctrl-C during a long call. Octave's signal handler only records an
// interrupt; code that runs long must look for it. Every loop of a call
// over samples calls checkForInterrupt() after each block of at most
// samplesBetweenInterruptChecks samples, at a point where the quantizers'
// counts already include the samples done (a datapath that counts in bulk
// adds its counts first), so that an interrupt leaves them as far as they
// got.
#pragma once

#include <cstdint>

// When the user has interrupted since the last check, throws Octave's own
// interrupt exception. It unwinds through the call (releasing every working
// array; outputs already stored are discarded by Octave) and ends the call
// as Octave ends an interrupted builtin. Quantizer counts keep what the
// quantize calls made before it. Otherwise returns at once (one load and a
// test), so it may be called often.
void checkForInterrupt();

// The check of every loop between blocks of samples (the general kernels'
// column drivers and the fixed-point datapath alike): a shortage that GMP
// met since the last check (std::bad_alloc, see allocation_reserve.h), then
// Ctrl-C.
void checkBetweenBlocks();

// How many samples a driver filters between two checks: a few thousand, so
// that even the slowest datapath answers Ctrl-C well within 0.1 s.
constexpr std::int32_t samplesBetweenInterruptChecks = 4096;
