// The choice, made once per call at case selection, between the fixed-point
// datapath (fixed_datapath/), the float loop (float_datapath/), which is
// given the calls with a float role, and the general kernels, and its
// report to tests.
//
// For tests only, two environment variables, read on every call:
//  - MORVIK_GENERAL_PATH=1 (exactly "1") sends every call to the general
//    kernels;
//  - MORVIK_REPORT_PATH=1 (exactly "1") has every call set MORVIK_SERVED_PATH,
//    after its work, to the name of what served it (serving_path.h): "block
//    loop", "low-order loop", "order-N loop", "complex loop", "float loop",
//    or "general (reason)" with the
//    reason forced, kernel error, too few samples, role not served,
//    coefficient not served, state not served, values too far apart, grid
//    out of range or lead not served, and MORVIK_SERVED_THREADS to how many
//    threads filtered its columns; a call that ends before its path is
//    chosen (an error in its arguments) unsets both. Otherwise they are left
//    as they are.
#pragma once

#include <cstdint>
#include <optional>

#include "host_interface.h"
#include "quantizer_roles.h"
#include "serving_path.h"

// The test-only switches of the environment, read once per call in one pass
// (each lookup of a variable walks the whole environment): whether
// MORVIK_GENERAL_PATH and MORVIK_REPORT_PATH are 1.
struct pathSwitches {
    bool generalPath = false;
    bool reportPath = false;
};
pathSwitches readPathSwitches();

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
    bool forceGeneral; // MORVIK_GENERAL_PATH is 1
    // A complex x as Octave holds it, real and imaginary parts interleaved
    // (in_place_input.h), or null: x is then read through the MEX interface.
    const double* xInterleaved;
};

// Runs the call on the fixed-point datapath or the float loop and stores its
// outputs, when one of them serves it and call.forceGeneral is false.
// Returns what serves the call: one of the datapath's loops or the float
// loop, the call done, or the general kernels and the reason, nothing done.
servedPath filterOnFixedDatapath(const quantizerRoles& roles, const fixedDatapathCall& call,
                                 int nlhs, mxArray* plhs[]);

// Sets MORVIK_SERVED_PATH to served's name and MORVIK_SERVED_THREADS to its
// threads, or unsets both without one (for MORVIK_REPORT_PATH=1).
void reportServedPath(const std::optional<servedPath>& served);
