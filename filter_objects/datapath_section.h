// A section's call on the fixed-point datapath (fixed_datapath/), which
// serves morvik's calls many times faster than the general kernels and
// gives the same results and counts. It reads its input, coefficients and
// initial states as doubles and writes its outputs and final states as
// doubles, so a filter object uses it only where all of them are exactly
// doubles: the input values are doubles, the states are, and the
// multiplicand, product and sum quantizers are fixed or ufixed formats of
// at most 53 bits, whose values (every state and output) doubles hold.
// MORVIK_GENERAL_PATH=1 forces the general kernels here as in morvik.
#pragma once

#include <cstdint>

#include "filter_section.h"
#include "quantizer_roles.h"
#include "signal_values.h"

// Filters signal through the section on the datapath and returns true, or
// returns false having changed nothing but, perhaps, the form in which
// signal holds its values. Either way section.served names what serves the
// call: the datapath's loop, or the general kernels and why (the
// datapath's reasons, and "general (input not doubles)" for an input that
// is not exactly doubles).
bool filterOnDatapath(const quantizerRoles& roles, filterSection& section, signalValues& signal,
                      int32_t nSamples, int32_t nColumns);
