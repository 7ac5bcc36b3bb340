// The fixed-point datapath: a second implementation of the filter's
// arithmetic for calls whose multiplicand, product and sum quantizers are all
// fixed or ufixed formatQuantizers with word lengths up to 124 bits (the
// coefficient and auxiliary quantizers give only eps and word lengths, so any
// mode there). Every value of such a call lies on a known binary grid, so the
// recursion runs on 64-bit integers (128-bit where values need more) with
// each quantizer's rounding inline and its counts and range log kept beside
// it until the end of the call; the results, the states, the trace outputs
// and every counter equal those of the general kernels in engine/, which stay
// the reference.
//
// It reads b, a, x and zi straight from the host's doubles and writes the
// outputs straight into the host's arrays; it covers all five arithmetic
// cases, normal and trace mode, unit and non-unit leading coefficients.
// Real calls of order 2 at most on int64 values (sums up to 59 bits, a unit
// lead or one divided on integers, products of unquantized coefficients in
// 128 bits, outputs as doubles) run a block loop of their own with the
// roles' constants, counts and the states in locals (low_order_loop.h); so
// do, in normal mode with outputs as doubles, real calls of any higher order
// on int64 values (order_n_loop.h) and the complex cases (complex_loop.h),
// whose leads other than one divide on integers, when every input lies on
// the input grid; the others, and the samples those loops leave (an input
// they cannot split, or one off the low-order loop's input grid), run the
// general loops of datapath_kernels.cpp, where real calls in normal mode on
// int128 values (a unit lead or one divided on integers, any order) run
// blocks with the roles' constants and counts in locals, and the samples
// those leave (an input off the grid) run the general loop.
//
// Planning says which loop serves a call (serving_path.h): the low-order
// loop, the order-N loop or the complex loop when one takes the call, the
// general block loops otherwise.
//
// What falls back:
//  - the whole call, before any work: planFixedDatapath returns no plan and
//    the reason, that of the first of these checks that fails, in this order
//    (the checks of datapath_plan.cpp bear the same names):
//      kernelError           the call ends in an error of the kernels (wrong
//                            zi length, a zero leading coefficient outside
//                            the unit band)
//      tooFewSamples         a call of no sample or one
//      roleNotServed         a multiplicand, product or sum quantizer that is
//                            not a fixed or ufixed formatQuantizer, is wider
//                            than 124 bits, is the unit variant, or has a
//                            fraction length beyond +-900
//      coefficientNotServed  a coefficient that is NaN or +-Inf
//      stateNotServed        an initial state that is NaN, +-Inf or -0
//      valuesTooFarApart     coefficients, states or formats so far apart in
//                            magnitude that their exact products or states
//                            need more than 125 bits, or sums more than 124
//      gridOutOfRange        the products' grid outside the doubles'
//                            exponents, or the states' grid below 2^-1000
//    (the gateway adds one of its own, forced, for MORVIK_GENERAL_PATH=1);
//  - one sample, through the general kernel's step: an input that is NaN,
//    +-Inf or too far from the sum grid to be held exactly;
//  - one normalisation, through the number library: a real division whose
//    quotient is too large to bound in 128 bits, and, on the block loops,
//    the complex divisions (by a real or a complex leading coefficient).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "int128.h"
#include "quantizer_roles.h"
#include "serving_path.h"

// The host's data of one call; an imaginary pointer is null where that
// operand is real. A complex input may be read where the host holds it,
// real and imaginary parts interleaved: xIm = xRe + 1, inputStride 2.
struct datapathInputs {
    const double* bRe;
    const double* bIm;
    const double* aRe;
    const double* aIm;
    const double* xRe;
    const double* xIm;
    const double* ziRe;
    const double* ziIm;
    bool complexCoefficients; // b or a complex: both are taken as complex
    bool complexInput;
    bool complexStates; // the four complex cases hold complex states
    int32_t nb;
    int32_t na;
    int32_t nSamples;
    int32_t nStates;
    int32_t nColumns;
    bool trace;
    int32_t inputStride = 1; // of x's samples: 2 where its parts interleave
    // Exact initial states, for a caller that holds states wider than
    // doubles: zi = code·2^ziCodeExponent, read in place of ziRe and ziIm
    // when ziCodesRe is not null (ziCodesIm null: imaginary parts zero).
    const int128* ziCodesRe = nullptr;
    const int128* ziCodesIm = nullptr;
    int64_t ziCodeExponent = 0;
    // The outputs are wanted as codes (datapathOutputs' yCodesRe): the
    // low-order, order-N and complex loops, which write doubles, then serve
    // no call.
    bool outputCodes = false;
};

// Where the outputs go: y (nSamples·nColumns), the final states
// (nStates·nColumns) or, in trace mode, the history (nStates·(nSamples + 1))
// and the per-sample counts (nSamples). A null pointer is not written; the
// imaginary pointers are used in the complex cases only, where y's parts
// may interleave (yIm = yRe + 1, outputStride 2).
struct datapathOutputs {
    double* yRe;
    double* yIm;
    double* statesRe;
    double* statesIm;
    double* counts;
    // Exact outputs and final states of a normal-mode call, written in place
    // of yRe, yIm and statesRe, statesIm where not null: y = code·2^eS (the
    // sum format's step; the input must want codes, outputCodes) and zf =
    // code·2^stateExponentOf(plan).
    int128* yCodesRe = nullptr;
    int128* yCodesIm = nullptr;
    int128* stateCodesRe = nullptr;
    int128* stateCodesIm = nullptr;
    int32_t outputStride = 1; // of y's doubles in the complex cases
};

// Called between blocks of at most 4096 samples; it may throw to end the call.
using interruptCheck = void (*)();

struct datapathPlan;
struct datapathPlanDeleter {
    void operator()(datapathPlan* plan) const;
};
using datapathPlanPointer = std::unique_ptr<datapathPlan, datapathPlanDeleter>;

// What planning found: a plan and the loop that serves the call, or no plan
// and the reason the call falls back.
struct datapathPlanning {
    datapathPlanPointer plan;
    servedPath served;
};

// How planning may read a long input: in parts at once, one on each of the
// call's threads. run(parts, part) runs part(0), ..., part(parts - 1) and
// returns once all have returned; a part's exception leaves once every part
// has ended. One part (no run) reads on the calling thread.
struct inputReading {
    int32_t parts = 1;
    void (*run)(int32_t parts, const std::function<void(int32_t part)>& part) = nullptr;
};

// Learns the roles' settings and the grids of the call's values, calling
// check between chunks of a long input. Without a plan nothing has been
// done. The plan keeps a pointer to roles, which must outlive it; the caller
// has installed the roles' working precision as the number library's
// default, as for the general kernels.
datapathPlanning planFixedDatapath(const datapathInputs& inputs, const quantizerRoles& roles,
                                   interruptCheck check, const inputReading& reading = {});

// The exponent e of the grid 2^e on which a plan's call gives its final
// states as codes.
int64_t stateExponentOf(const datapathPlan& plan);

// Runs the call. If check throws, the counts of every quantizer are brought
// up to date before the exception leaves.
void runFixedDatapath(datapathPlan& plan, const datapathOutputs& outputs, interruptCheck check);

// The plan of the columns [firstColumn, firstColumn + columnCount) of a
// normal-mode call, for a thread that filters them with roles of its own
// (each quantizing role's object a copy of plan's, bound to the roles as
// plan's objects are; they must outlive the new plan): the same grids and
// loops, since they hold for every column of the call, and the inputs of
// those columns. Run it with the outputs of those columns
// (outputsOfColumns).
datapathPlanPointer planOfColumns(const datapathPlan& plan, const quantizerRoles& roles,
                                  int32_t firstColumn, int32_t columnCount);

// The outputs of the columns from firstColumn on, in a normal-mode call of
// in's shape.
datapathOutputs outputsOfColumns(const datapathOutputs& outputs, const datapathInputs& in,
                                 int32_t firstColumn);
