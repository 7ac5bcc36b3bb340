// What a loop may leave out of its roles' quantize calls for a call.
#pragma once

#include <algorithm>
#include <vector>

#include "datapath_plan.h"

// No role's step is 2^64 grid units or more finer than its grid, where even
// a zero would fail the range test: a zero may then take the range test
// (blockRole::quantizeSeen).
inline bool stepsWithinReach(const datapathPlan& P) {
    return P.eM - P.Lm > -64 && P.eP - P.Lp > -64 && P.eS - P.Ls > -64;
}

// No product of the call can overflow: every coefficient part times the
// largest multiplicand the multiplicand format holds, rounded to the product
// format, stays within its range. The products' range test may then be left
// out (blockRole::quantizeInRange).
inline bool productsStayInRange(const datapathPlan& P) {
    const quantizerSettings& m = P.multiplicand->settings();
    const quantizerSettings& p = P.product->settings();
    if (!stepsWithinReach(P) || !isTwosComplementMode(p.mode) || m.wordLength > 64 ||
        p.wordLength > 64) {
        return false;
    }
    const int128 largestMultiplicand = isTwosComplementMode(m.mode)
                                           ? int128{1} << (m.wordLength - 1)
                                           : (int128{1} << m.wordLength) - 1;
    // |product| <= limit grid units rounds within the range.
    const int64_t shift = P.eP - P.Lp;
    const int128 highest = (int128{1} << (p.wordLength - 1)) - 1;
    if (highest < 1) {
        // A one-bit product format holds no positive product.
        return false;
    }
    int128 limit;
    if (shift > 0) {
        if (shift + p.wordLength > 120) {
            return false;
        }
        limit = (highest - 1) << shift;
    } else {
        limit = highest >> -shift;
    }
    const auto inRange = [&](const gridCoefficients& parts, size_t first) {
        for (size_t k = first; k < parts.size(); ++k) {
            const int128 c = parts[k].value < 0 ? -parts[k].value : parts[k].value;
            if (c > limit / largestMultiplicand) {
                return false;
            }
        }
        return true;
    };
    return inRange(P.bRe, 0) && inRange(P.aRe, 1) && inRange(P.bIm, 0) && inRange(P.aIm, 1);
}
