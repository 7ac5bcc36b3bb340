// The low-order loop: the datapath's recursion for real calls with na, nb <=
// 3 on int64 values and products (a lead that is one or divided on
// integers), every constant, count and state in locals for a whole block, so
// that the compiler keeps most of them in registers. It computes exactly what
// datapath_kernels.cpp's realSample computes, sample for sample, which stays
// the reference; the planning's lowOrderLoopServes says which calls it takes.
//
// A kernel runs samples until the first whose input it cannot split and
// returns how many it ran; that one is left to realSample. The kernels are
// compiled for the round modes, overflow modes and role shapes that change
// their cost (low_order_kernels.h); the rest they read at run time.
#pragma once

#include <cstdint>

#include "grid_quantizer.h"
#include "quotient_in_steps.h"

struct datapathPlan;

// Where trace mode writes a block's samples: the per-sample counts and the
// states after each sample; the weights say how often each role's object is
// counted, as the kernels' pendingEvents does.
struct traceBlock {
    double* counts;
    double* history;
    double stateScale; // 2^Lm
    uint32_t multiplicandWeight, productWeight, sumWeight;
};

// A coefficient as the loop multiplies it: in 64 bits, and in 128 for
// products formed there; negative signs a zero product.
struct lowOrderCoefficient {
    int64_t value;
    int128 wide;
    bool negative;
};

// What a kernel reads and updates of a call's lane: its roles (the counts
// and range logs are written back at the block's end), its constants and
// its running totals.
struct lowOrderLane {
    gridQuantizer<int64_t>& m;
    gridQuantizer<int64_t>& p;
    gridQuantizer<int64_t>& s;
    gridQuantizer<int128>& input;       // the sums that take in an input sample
    gridQuantizer<int128>& wideProduct; // the products, when formed in 128 bits
    lowOrderCoefficient a[3], b[3];     // absent ones are zero and never used
    int32_t na, nb, nStates;
    bool unit;
    realDivision division;
    int64_t productToSum, sumToSum, sumToState, productToState;
    double outputScale; // 2^eS
    int64_t& smallestDividend;
    int64_t& largestDividend;
    uint64_t& servedSamples;
};

using lowOrderKernel = int32_t (*)(lowOrderLane&, int64_t* z, const double* x, double* y,
                                   int32_t count, const traceBlock& trace);

// The kernel of a call the plan gives to the low-order loop, chosen once per
// call from its roles' settings; null for any other call.
lowOrderKernel chooseLowOrderKernel(const datapathPlan& P);
