// The division by a leading coefficient other than one on integers: a
// quotient known in half steps of the product format (t, the floor, and
// whether it is exact there), rounded to steps as the product quantizer's
// round mode rounds, before its range test. The real division and the
// complex loop's reciprocal products share it.
#pragma once

#include <cstdint>

#include "format_quantizer.h"
#include "int128.h"

// floor(t / 2) and what t's parity and exactness say of the rest: t is the
// quotient's floor in half steps, exact when the quotient is t itself.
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

// The quotient km·2^eM / a[0] in product steps, a[0] = ±divisor·2^e
// (divisor odd), rounded as the product quantizer rounds, before its range
// test; km is not zero. In half steps the quotient is
// ±km·2^divisionShift / divisor.
inline int128 quotientInSteps(bool leadNegative, int64_t divisionShift, int64_t divisor,
                              roundMode rounding, int128 km) {
    int128 t;
    bool exact = false;
    const int128 dividend = leadNegative ? -km : km;
    if (divisionShift > -72) {
        const auto shifted = [](int128 v, int64_t n) {
            return static_cast<int128>(static_cast<uint128>(v) << n);
        };
        const int128 num = divisionShift >= 0 ? shifted(dividend, divisionShift) : dividend;
        const int128 den =
            divisionShift >= 0 ? static_cast<int128>(divisor) : shifted(divisor, -divisionShift);
        // A power-of-two lead divides by 1, which needs no division.
        t = den == 1 ? num : num / den;
        int128 rest = den == 1 ? 0 : num % den;
        if (rest < 0) {
            t -= 1;
            rest += den;
        }
        exact = rest == 0;
    } else {
        // |t| < 2^64 / 2^72: between 0 and one half step.
        t = dividend < 0 ? -1 : 0;
    }
    return roundedFromHalfSteps(rounding, t, exact);
}
