// The float loop: the filter's arithmetic on hardware doubles and integers
// for calls whose multiplicand, product and sum quantizers are float
// formats of at most 53 significant bits (float [w e] with w - e - 1 <= 52,
// single, double) or fixed and ufixed formats of at most 53 bits whose
// values are all doubles, at least one of the three a float format, none
// the unit variant. Every value such a call presents to a quantizer is a
// double, or an exact sum, product or quotient of two doubles: sums are
// taken exactly as two doubles (TwoSum), products and quotients exactly in
// 64 and 128-bit integers, and each is rounded to its format on the bits of
// doubles and in integer code with the format's round mode, subnormals and overflow (to +-Inf or
// +-realmax for the float modes, saturated or wrapped for fixed point),
// NaN, infinities and signed zeros as the quantizers treat them. The
// outputs, the states, the trace outputs, every count and every range log
// equal those of the general kernels in engine/, which stay the reference;
// it covers the five arithmetic cases, normal and trace mode, any order,
// any coefficients, inputs and states (NaN and +-Inf among them).
//
// The gateway gives it every call with a float role (isFloatLoopCall),
// which the fixed-point datapath never serves; the columns of a normal-mode
// call may be spread over the module's threads, each share with a plan of
// its own (floatPlanOfColumns). What
// falls back to the general kernels, the whole call, before any work:
// planFloatDatapath returns no plan and the reason, that of the first of
// these checks that fails, in this order,
//   kernelError    the call ends in an error of the kernels (wrong zi
//                  length, a zero leading coefficient outside the unit
//                  band);
//   tooFewSamples  a call of no sample or one;
//   roleNotServed  a multiplicand, product or sum quantizer outside the
//                  formats above, or none of the three a float format;
//   leadNotServed  a leading coefficient that is NaN or +-Inf, or, in a
//                  complex call, one other than one (the complex
//                  normalisation multiplies by a reciprocal of 128 bits or
//                  more, which no double holds).
// Sums that overflow the doubles, and fixed-point values so far beyond
// their range that wrapping them needs their lowest bits, are quantized
// one by one through the number library.
#pragma once

#include <memory>

#include "fixed_datapath.h"
#include "quantizer_roles.h"
#include "serving_path.h"

struct floatPlan;
struct floatPlanDeleter {
    void operator()(floatPlan* plan) const;
};
using floatPlanPointer = std::unique_ptr<floatPlan, floatPlanDeleter>;

// A plan and the float loop as what serves the call, or no plan and the
// reason the call falls back.
struct floatPlanning {
    floatPlanPointer plan;
    servedPath served;
};

// Learns the roles' formats and the call's coefficients. The plan keeps a
// pointer to roles, which must outlive it; the caller has installed the
// roles' working precision as the number library's default.
floatPlanning planFloatDatapath(const datapathInputs& inputs, const quantizerRoles& roles);

// Whether a call with these roles is the float loop's to serve or decline:
// its multiplicand, product or sum quantizer is a formatQuantizer of a float
// mode.
bool isFloatLoopCall(const quantizerRoles& roles);

// Whether the float loop serves these roles (roleNotServed does not fail).
bool floatLoopServesRoles(const quantizerRoles& roles);

// Runs the call, calling check between blocks of samples. If check throws,
// the counts and range logs of every quantizer are brought up to date
// before the exception leaves.
void runFloatDatapath(floatPlan& plan, const datapathOutputs& outputs, interruptCheck check);

// The plan of the columns [firstColumn, firstColumn + columnCount) of a
// normal-mode call, for a thread that filters them with roles of its own
// (copies of plan's objects, bound as plan's are; they must outlive the new
// plan). Run it with the outputs of those columns (outputsOfColumns).
floatPlanPointer floatPlanOfColumns(const floatPlan& plan, const quantizerRoles& roles,
                                    int32_t firstColumn, int32_t columnCount);
