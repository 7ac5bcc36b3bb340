// The scratch integers that the roundings keep between quantize calls, so
// that quantizing allocates nothing once warm. A value much wider than any
// format's word (an exact sum spanning far-apart formats) leaves its size
// behind in them; releaseIfWide gives such an allocation back.
#pragma once

#include <gmp.h>

#include "quantizer_settings.h"

// Twice the widest word, in limbs: what the roundings keep whatever comes.
constexpr int keptScratchLimbs = 2 * static_cast<int>(maxQuantizerWordLength / GMP_NUMB_BITS) + 2;

// Shrinks scratch to one limb when it holds more than keptScratchLimbs; its
// value is not kept.
inline void releaseIfWide(mpz_ptr scratch) {
    if (scratch->_mp_alloc > keptScratchLimbs) {
        mpz_realloc2(scratch, GMP_NUMB_BITS);
    }
}
