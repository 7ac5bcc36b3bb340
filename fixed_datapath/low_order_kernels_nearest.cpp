// The low-order kernels of round mode nearest (low_order_variants.h).
#include "low_order_variant_table.h"

template lowOrderKernel lowOrderVariant<static_cast<int>(roundMode::nearest), false>(bool, bool,
                                                                                     bool, bool);
