// The low-order kernels' library: every compiled variant of lowOrderBlock
// (low_order_block.h), in a shared library of its own beside the modules,
// so that both modules that run the datapath share one copy. Its one entry
// point gives the variant for a call's shape.
#pragma once

#include "low_order_loop.h"

// What picks a variant: the round mode the three roles share (as an int of
// roundMode, or anyMode when they differ), trace mode, products in 128 bits,
// and whether each role rounds.
struct lowOrderShape {
    int mode;
    bool trace;
    bool wideProducts;
    bool multiplicandRounds, productRounds, sumRounds;
};

__attribute__((visibility("default"))) lowOrderKernel lowOrderKernelOf(const lowOrderShape& shape);
