/*
 * Reduces a planned call to a lowOrderShape of rounding, trace flag, product width and step
 * comparisons, from which lowOrderKernelOf gives the kernel.
 */
#include "low_order_loop.h"

#include "block_role.h"
#include "datapath_plan.h"
#include "low_order_kernels.h"

lowOrderKernel chooseLowOrderKernel(const datapathPlan& P) {
    if (P.path != servingPath::lowOrderLoop) {
        return nullptr;
    }
    const roundMode rounding = P.multiplicand->settings().rounding;
    // One compiled-in mode must fit all three roles, so a single differing role makes the shape
    // anyMode.
    const bool shared =
        P.product->settings().rounding == rounding && P.sum->settings().rounding == rounding;
    // A role rounds when its step is coarser than the grid of its values.
    const lowOrderShape shape{shared ? static_cast<int>(rounding) : anyMode,
                              P.in.trace,
                              P.wideProducts,
                              P.eM > P.Lm,
                              P.eP > P.Lp,
                              P.eS > P.Ls};
    return lowOrderKernelOf(shape);
}
