// The low-order kernels of round mode convergent (low_order_variants.h).
#include "low_order_variant_table.h"

template lowOrderKernel lowOrderVariant<static_cast<int>(roundMode::convergent), false>(bool, bool,
                                                                                        bool, bool);
