// The complex loop: the complex recursion of the datapath's block loop
// (complexSample in datapath_kernels.cpp) for the four complex cases, with
// the coefficients, the roles' constants and counts and the states in
// locals for a whole block, as the low-order loop runs the real biquad.
// The round and overflow modes are read at run time; whether each role
// rounds and whether the coefficients are real are compiled in (16
// variants). A lead other than one is divided on integers: the engine's
// reciprocal of a[0] (1 / a[0] for a real lead, a[0]'s conjugate over its
// squared magnitude for a complex one, rounded as the number library
// divides) is taken once per block as an integer of up to 256 bits, and
// each product of a multiplicand with it is formed exactly and rounded as
// the product quantizer rounds.
//
// It serves normal-mode calls on int64 values whose products fit 64 bits
// (quantized coefficients), of any order up to complexLoopMostStates - 1,
// whose inputs all lie on the input grid, with sums below 2^59 steps, and
// whose lead is one or has a reciprocal whose products stay within 125
// bits (planning decides, complexLoopServes). What falls back: trace mode,
// int128 values, products that need 128 bits, and a reciprocal wider than
// that, to the block loop for the whole call; one sample, an input the
// loop cannot split (NaN, Inf, too large), to complexSample.
#pragma once

#include <cstdint>

#include "block_lane.h"
#include "datapath_plan.h"

constexpr int32_t complexLoopMostStates = 33;

// Runs samples from x until the first whose input it cannot split, writing
// y and updating the states z and the lane; returns how many it ran. xIm is
// null for a real input; sample t of x is xRe[t·xStride] (and xIm's), of y
// yRe[t·yStride].
using complexLoop = int32_t (*)(const datapathPlan& P, const blockLane& L, complexValue<int64_t>* z,
                                const double* xRe, const double* xIm, int32_t xStride, double* yRe,
                                double* yIm, int32_t yStride, int32_t count);

bool complexLoopServes(const datapathPlan& P);

// The call's variant, or null when the plan does not give it the call.
complexLoop chooseComplexLoop(const datapathPlan& P);
