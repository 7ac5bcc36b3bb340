// The variants of lowOrderBlock that the library compiles, and why these.
// Measured on the reference biquad in every round and overflow mode (ns per
// sample, against the int64 loop in the same run, with the per-value range
// logs and input split of the time), reading a parameter at run time
// instead of compiling it in cost:
//  - the round mode: 10-20% (50-60% with products in 128 bits);
//  - whether each role rounds: 15-30%;
//  - trace mode, in normal mode: 3-5%;
//  - the overflow mode: nothing measurable (its branch is taken only on an
//    overflow),
// so normal mode has a variant for each round mode (and one that reads it,
// for roles that round differently), each role's rounding and each product
// width, and reads the overflow mode: 7 · 8 · 2 = 112 variants. Trace mode,
// which writes the states of every sample, reads the round mode too: 16
// more. Each round mode's variants compile in a file of their own
// (low_order_kernels_<mode>.cpp), so that they compile in parallel.
#pragma once

#include "low_order_loop.h"

// The variant of round mode Mode (anyMode: read from each role), normal or
// trace mode, for the product width and the roles' rounding.
template <int Mode, bool Trace>
lowOrderKernel lowOrderVariant(bool wideProducts, bool multiplicandRounds, bool productRounds,
                               bool sumRounds);
