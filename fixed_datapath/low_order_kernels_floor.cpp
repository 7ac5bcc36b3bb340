// The low-order kernels of round mode floor (low_order_variants.h).
#include "low_order_variant_table.h"

template lowOrderKernel lowOrderVariant<static_cast<int>(roundMode::floor), false>(bool, bool, bool,
                                                                                   bool);
