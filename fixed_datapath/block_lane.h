// blockLane: what the datapath's loops of their own (order_n_loop.h,
// complex_loop.h) read and update of the lane of datapath_kernels.cpp: the
// three roles and the two 128-bit ones with their settings, pending counts
// and range logs, the real division's dividend extremes and the count of
// samples served in bulk. Everything else they take from the plan.
#pragma once

#include <cstdint>

#include "grid_quantizer.h"

struct blockLane {
    gridQuantizer<int64_t>& m;
    gridQuantizer<int64_t>& p;
    gridQuantizer<int64_t>& s;
    gridQuantizer<int128>& wideProduct; // products formed in 128 bits
    gridQuantizer<int128>& input;       // the sums that take in an input
    int64_t& smallestDividend;
    int64_t& largestDividend;
    uint64_t& servedSamples;
};

// A complex state or value in the units of its grid.
template <typename T> struct complexValue {
    T re = 0;
    T im = 0;
};
