// The real division's quotient on integers: km·2^eM / a[0] in steps of the
// product format, rounded as the product quantizer rounds, before its range
// test. Shared by the datapath's general loops and its loops of their own.
#pragma once

#include <cstdint>

#include "grid_quantizer.h"

// a[0] = ±divisor·2^e, divisor odd: the quotient in half steps of the
// product format is ±km·2^divisionShift / divisor.
struct realDivision {
    bool leadNegative;
    int64_t divisor;
    int64_t divisionShift;
};

// A quotient in half steps of the product format, t its floor, exact when
// the quotient is t itself, rounded to steps as the product quantizer
// rounds: floor(t / 2) and what t's parity and exactness say of the rest.
// The complex loop's reciprocal products round so too.
inline int128 roundedFromHalfSteps(roundMode rounding, int128 t, bool exact) {
    const int128 floor = t >> 1;
    const bool odd = (t & 1) != 0;
    bool up;
    switch (rounding) {
    case roundMode::floor:
        up = false;
        break;
    case roundMode::ceil:
        up = odd || !exact;
        break;
    case roundMode::fix:
        up = t < 0 && (odd || !exact);
        break;
    default: {
        // Nearest modes: above half, or exactly half and the mode's tie rule.
        if (!odd) {
            up = false;
        } else if (!exact) {
            up = true;
        } else {
            up = rounding == roundMode::nearest ? true
                 : rounding == roundMode::round ? t >= 0
                                                : (floor & 1) != 0;
        }
        break;
    }
    }
    return floor + (up ? 1 : 0);
}

// km is not zero.
inline int128 quotientInSteps(const realDivision& d, roundMode rounding, int128 km) {
    int128 t;
    bool exact = false;
    const int128 dividend = d.leadNegative ? -km : km;
    if (d.divisionShift > -72) {
        const int128 num = d.divisionShift >= 0 ? static_cast<int128>(static_cast<uint128>(dividend)
                                                                      << d.divisionShift)
                                                : dividend;
        const int128 den =
            d.divisionShift >= 0
                ? static_cast<int128>(d.divisor)
                : static_cast<int128>(static_cast<uint128>(d.divisor) << -d.divisionShift);
        // A power-of-two lead divides by 1, which needs no division.
        t = den == 1 ? num : num / den;
        int128 rest = den == 1 ? 0 : num % den;
        if (rest < 0) {
            t -= 1;
            rest += den;
        }
        exact = rest == 0;
    } else {
        // |km| < 2^-divisionShift (planning sees to it): t lies between 0
        // and one half step.
        t = dividend < 0 ? -1 : 0;
    }
    return roundedFromHalfSteps(rounding, t, exact);
}
