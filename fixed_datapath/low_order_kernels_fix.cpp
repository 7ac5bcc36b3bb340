// The low-order kernels of round mode fix (low_order_variants.h).
#include "low_order_variant_table.h"

template lowOrderKernel lowOrderVariant<static_cast<int>(roundMode::fix), false>(bool, bool, bool,
                                                                                 bool);
