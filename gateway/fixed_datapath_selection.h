// The choice, made once per call at case selection, between the fixed-point
// datapath (fixed_datapath/) and the general kernels.
#pragma once

#include <cstdint>

#include "host_interface.h"
#include "quantizer_roles.h"

// What the gateway has measured of the call.
struct fixedDatapathCall {
    const mxArray* const* numeric; // b, a, x, zi
    bool complexCoefficients;
    bool complexInput;
    bool complexStates;
    int32_t nb;
    int32_t na;
    int32_t nSamples;
    int32_t nStates;
    int32_t nColumns;
    int ndims;
    const mwSize* dims;
    bool trace;
};

// Runs the call on the fixed-point datapath and stores its outputs, when the
// datapath serves it and MORVIK_GENERAL_PATH is not 1 in the environment
// (read on every call: tests set it to force the general kernels). Returns
// false, having done nothing, otherwise.
bool filterOnFixedDatapath(const quantizerRoles& roles, const fixedDatapathCall& call, int nlhs,
                           mxArray* plhs[]);
