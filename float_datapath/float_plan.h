// floatPlan: what the float loop learns of a call before it runs: the
// three roles' objects, how often each object is counted among them, the
// coefficients as products read them and the quantize calls of a sample.
#pragma once

#include <cstdint>
#include <vector>

#include "float_datapath.h"
#include "float_role.h"
#include "format_quantizer.h"
#include "range_log.h"

struct floatPlan {
    datapathInputs in;
    const quantizerRoles* roles = nullptr; // the call's, which outlive the plan
    bool unit = false;
    double lead = 1; // a[0], divided by in a real call whose lead is not one

    formatQuantizer* multiplicand = nullptr;
    formatQuantizer* product = nullptr;
    formatQuantizer* sum = nullptr;
    // One tracker per object: roles bound to one object share it.
    zeroTracker zeros[3];
    zeroTracker* multiplicandZeros = nullptr;
    zeroTracker* productZeros = nullptr;
    zeroTracker* sumZeros = nullptr;
    // How many of the three roles are bound to each role's object: an
    // overflow of that role advances the per-sample count of trace mode by
    // so much.
    uint32_t multiplicandWeight = 1;
    uint32_t productWeight = 1;
    uint32_t sumWeight = 1;
    // Quantize calls of one sample, per role.
    uint64_t multiplicandCalls = 0;
    uint64_t productCalls = 0;
    uint64_t sumCalls = 0;

    // b[k] and a[k] (a[0] unused), real and imaginary parts; the imaginary
    // parts of real coefficients are +0, as the complex kernels promote them.
    std::vector<coefficientValue> bRe, bIm, aRe, aIm;
};
