// The working precision of a call: the widest word length among the six
// bound quantizers, in bits.
#pragma once

#include <cstdint>

uint32_t maxWordLength();
