// The order-N loop: the real recursion of the datapath's block loop
// (realSample in datapath_kernels.cpp) for real calls of any order up to
// orderNLoopMostStates - 1, with the coefficients, the roles' constants and
// counts and the states in locals for a whole block, as the low-order loop
// runs the biquad; each state's multiplicand is made once and the
// multiplicands' and products' range logs are kept per block
// (state_history.h). The round and overflow modes are read at run time; only
// whether each role rounds and whether products need 128 bits are compiled
// in (16 variants).
//
// It serves normal-mode calls on int64 values whose lead is one or divided
// on integers and whose inputs all lie on the input grid, with sums below
// 2^59 steps (planning decides, orderNLoopServes). What falls back: trace
// mode, the complex cases, int128 values, a lead divided on numbers and
// inputs off the grid, to the block loop for the whole call; one sample,
// an input the loop cannot split (NaN, Inf, too large), or any sample while
// the multiplicand object, shared with the products or the sums, has seen
// no zero yet (the order of first zeros would show), to realSample.
#pragma once

#include <cstdint>

#include "block_lane.h"
#include "datapath_plan.h"

constexpr int32_t orderNLoopMostStates = 33;

// Runs samples from x until the first whose input it cannot split, writing
// y and updating the states z and the lane; returns how many it ran.
using orderNLoop = int32_t (*)(const datapathPlan& P, const blockLane& L, int64_t* z,
                               const double* x, double* y, int32_t count);

bool orderNLoopServes(const datapathPlan& P);

// The call's variant, or null when the plan does not give it the call.
orderNLoop chooseOrderNLoop(const datapathPlan& P);
