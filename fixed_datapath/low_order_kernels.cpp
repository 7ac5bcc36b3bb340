/*
 * Turns a call's run-time shape into one compiled kernel: trace and round mode choose the template
 * instance, and the four flags go to it as run-time arguments.
 */
#include "low_order_kernels.h"

#include "block_role.h"
#include "low_order_variants.h"

lowOrderKernel lowOrderKernelOf(const lowOrderShape& shape) {
    // All four are bools passed by position, so a swapped pair would still compile and pick the
    // wrong kernel.
    const bool w = shape.wideProducts;
    const bool m = shape.multiplicandRounds;
    const bool p = shape.productRounds;
    const bool s = shape.sumRounds;
    // Tested before the mode, which tracing ignores: a traced ceil call gets the anyMode kernel,
    // which reads ceil from each role.
    if (shape.trace) {
        return lowOrderVariant<anyMode, true>(w, m, p, s);
    }
#ifdef MORVIK_RUNTIME_MODE_LOOPS
    // Built with the variants that read the round mode only.
    return lowOrderVariant<anyMode, false>(w, m, p, s);
#else
    switch (shape.mode) {
    case static_cast<int>(roundMode::ceil):
        return lowOrderVariant<static_cast<int>(roundMode::ceil), false>(w, m, p, s);
    case static_cast<int>(roundMode::convergent):
        return lowOrderVariant<static_cast<int>(roundMode::convergent), false>(w, m, p, s);
    case static_cast<int>(roundMode::fix):
        return lowOrderVariant<static_cast<int>(roundMode::fix), false>(w, m, p, s);
    case static_cast<int>(roundMode::floor):
        return lowOrderVariant<static_cast<int>(roundMode::floor), false>(w, m, p, s);
    case static_cast<int>(roundMode::nearest):
        return lowOrderVariant<static_cast<int>(roundMode::nearest), false>(w, m, p, s);
    case static_cast<int>(roundMode::round):
        return lowOrderVariant<static_cast<int>(roundMode::round), false>(w, m, p, s);
    // Takes anyMode, and is right for any unlisted value too, since the roles carry their own
    // modes.
    default:
        return lowOrderVariant<anyMode, false>(w, m, p, s);
    }
#endif
}
