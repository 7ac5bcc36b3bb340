// The low-order kernels of round mode round (low_order_variants.h).
#include "low_order_variant_table.h"

template lowOrderKernel lowOrderVariant<static_cast<int>(roundMode::round), false>(bool, bool, bool,
                                                                                   bool);
