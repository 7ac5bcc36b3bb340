// What serves a call: one of the datapath's loops, the float loop
// (float_datapath.h), or the general kernels and the reason the call falls
// back to them. Planning answers it (fixed_datapath.h, then
// float_datapath.h); the gateway forces the general kernels on request and
// reports the answer's name to tests (fixed_datapath_selection.h). The names
// are stable: tests compare them.
#pragma once

#include <cstdint>

enum class servingPath {
    generalKernels, // engine/'s kernels, through the gateway's column drivers
    blockLoop,      // the datapath's general block loops
    lowOrderLoop,   // the datapath's loop for real calls of order 2 at most
    floatLoop,      // the float loop, on doubles
    orderNLoop,     // the datapath's loop for real calls of any order (order_n_loop.h)
    complexLoop,    // the datapath's loop for the complex cases (complex_loop.h)
};

// Why a call falls back: the gateway's forcing, then one reason for each
// check of fixed_datapath.h's fallback list, in its order, and the float
// loop's own (float_datapath.h).
enum class fallbackReason {
    none, // the call is served by the datapath
    forced,
    kernelError,
    tooFewSamples,
    roleNotServed,
    coefficientNotServed,
    stateNotServed,
    valuesTooFarApart,
    gridOutOfRange,
    leadNotServed,
};

struct servedPath {
    servingPath path = servingPath::generalKernels;
    fallbackReason reason = fallbackReason::none; // why, on the general kernels
    int32_t threads = 1;                          // how many threads filtered the call's columns
};

constexpr const char* nameOf(fallbackReason reason) {
    switch (reason) {
    case fallbackReason::none:
        return "none";
    case fallbackReason::forced:
        return "general (forced)";
    case fallbackReason::kernelError:
        return "general (kernel error)";
    case fallbackReason::tooFewSamples:
        return "general (too few samples)";
    case fallbackReason::roleNotServed:
        return "general (role not served)";
    case fallbackReason::coefficientNotServed:
        return "general (coefficient not served)";
    case fallbackReason::stateNotServed:
        return "general (state not served)";
    case fallbackReason::valuesTooFarApart:
        return "general (values too far apart)";
    case fallbackReason::gridOutOfRange:
        return "general (grid out of range)";
    case fallbackReason::leadNotServed:
        return "general (lead not served)";
    }
    return "";
}

// "block loop", "low-order loop", "order-N loop", "complex loop", "float
// loop", or the reason's name on the general kernels.
constexpr const char* nameOf(servedPath served) {
    switch (served.path) {
    case servingPath::blockLoop:
        return "block loop";
    case servingPath::lowOrderLoop:
        return "low-order loop";
    case servingPath::floatLoop:
        return "float loop";
    case servingPath::orderNLoop:
        return "order-N loop";
    case servingPath::complexLoop:
        return "complex loop";
    case servingPath::generalKernels:
        break;
    }
    return nameOf(served.reason);
}
