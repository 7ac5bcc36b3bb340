// The definition of lowOrderVariant (low_order_variants.h), for the files
// that compile one round mode's variants.
#pragma once

#include "low_order_block.h"
#include "low_order_variants.h"

// The order of entries is a contract with lowOrderVariant's index: the three digits, read as
// binary, equal the entry's position. Moving one would select a kernel that rounds the wrong
// roles.
template <int Mode, bool Trace, bool Wide>
constexpr lowOrderKernel lowOrderVariants[8] = {
    lowOrderBlock<Mode, anyOverflow, 0, 0, 0, Trace, Wide>,
    lowOrderBlock<Mode, anyOverflow, 0, 0, 1, Trace, Wide>,
    lowOrderBlock<Mode, anyOverflow, 0, 1, 0, Trace, Wide>,
    lowOrderBlock<Mode, anyOverflow, 0, 1, 1, Trace, Wide>,
    lowOrderBlock<Mode, anyOverflow, 1, 0, 0, Trace, Wide>,
    lowOrderBlock<Mode, anyOverflow, 1, 0, 1, Trace, Wide>,
    lowOrderBlock<Mode, anyOverflow, 1, 1, 0, Trace, Wide>,
    lowOrderBlock<Mode, anyOverflow, 1, 1, 1, Trace, Wide>};

template <int Mode, bool Trace>
lowOrderKernel lowOrderVariant(bool wideProducts, bool multiplicandRounds, bool productRounds,
                               bool sumRounds) {
    // When the multiplicand and sum round but the product does not, k is 4 + 0 + 1 = 5, the entry
    // with 1, 0, 1.
    const int k = (multiplicandRounds ? 4 : 0) + (productRounds ? 2 : 0) + (sumRounds ? 1 : 0);
    return wideProducts ? lowOrderVariants<Mode, Trace, true>[k]
                        : lowOrderVariants<Mode, Trace, false>[k];
}
