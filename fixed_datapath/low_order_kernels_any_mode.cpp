// The low-order kernels that read the round mode from each role
// (low_order_variants.h): those of normal mode, for roles that round
// differently, and those of trace mode.
#include "low_order_variant_table.h"

template lowOrderKernel lowOrderVariant<anyMode, false>(bool, bool, bool, bool);
template lowOrderKernel lowOrderVariant<anyMode, true>(bool, bool, bool, bool);
