// A section's call on the fixed-point datapath (fixed_datapath/) or, for
// roles with a float format, the float loop (float_datapath/), which serve
// morvik's calls many times faster than the general kernels and give the
// same results and counts. They read the input, coefficients and initial
// states as doubles and write the outputs and final states as doubles, so a
// filter object uses them only where all of them are exactly doubles: the
// input values are doubles, the states are, and the multiplicand, product
// and sum quantizers are fixed or ufixed formats of at most 53 bits, or
// formats the float loop serves (float formats of at most 53 significant
// bits beside such fixed ones), whose values (every state and output)
// doubles hold. MORVIK_GENERAL_PATH=1 forces the general kernels here as in
// morvik; under MORVIK_REPORT_PATH=1 a cascade's call reports what served
// each section in MORVIK_SERVED_SECTIONS (filter_cascade.cpp).
#pragma once

#include <cstdint>

#include "filter_section.h"
#include "quantizer_roles.h"
#include "serving_path.h"
#include "signal_values.h"

// Filters signal through the section on the datapath or the float loop and
// returns the loop that served it, or returns the general kernels having
// changed nothing but, perhaps, the form in which signal holds its values.
servedPath filterOnDatapath(const quantizerRoles& roles, filterSection& section,
                            signalValues& signal, int32_t nSamples, int32_t nColumns);
