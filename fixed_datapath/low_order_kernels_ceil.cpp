// The low-order kernels of round mode ceil (low_order_variants.h).
#include "low_order_variant_table.h"

template lowOrderKernel lowOrderVariant<static_cast<int>(roundMode::ceil), false>(bool, bool, bool,
                                                                                  bool);
