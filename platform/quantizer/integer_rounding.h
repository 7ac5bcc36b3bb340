// Rounding a dyadic value m * 2^-s (m a nonzero integer, s >= 1) to an
// integer under one of the round modes, exactly. Fixed-point and float
// quantization both reduce to this: the format's step becomes the unit.
#pragma once

#include <gmp.h>

#include <cstdint>

#include "int128.h"
#include "quantizer_settings.h"

// Where the bits dropped by the shift lie, compared with one half.
enum class droppedPart { zero, belowHalf, half, aboveHalf };

// Whether rounding moves one up from floor(m * 2^-s).
inline bool roundsUpFromFloor(roundMode mode, droppedPart dropped, bool negative, bool floorIsOdd) {
    if (dropped == droppedPart::zero) {
        return false;
    }
    switch (mode) {
    case roundMode::floor:
        return false;
    case roundMode::ceil:
        return true;
    case roundMode::fix:
        return negative;
    default:
        break;
    }
    if (dropped != droppedPart::half) {
        return dropped == droppedPart::aboveHalf;
    }
    switch (mode) {
    case roundMode::convergent:
        return floorIsOdd;
    case roundMode::nearest:
        return true;
    default: // roundMode::round: away from zero
        return !negative;
    }
}

// round(m * 2^-shift) for shift >= 1; never overflows. Inline, and without
// branches on the dropped bits, which are as likely one way as the other:
// the hot path of every fixed-point and float quantization.
inline std::int64_t roundShifted(std::int64_t m, std::uint64_t shift, roundMode mode) {
    const bool negative = m < 0;
    std::int64_t floor;
    std::uint64_t rest;
    std::uint64_t half;
    if (shift >= 64) {
        // |m| < 2^63 <= 2^(shift-1): the floor is 0 or -1, and the dropped
        // part (m itself, or 2^shift + m) lies strictly below or above half.
        floor = negative ? -1 : 0;
        rest = negative ? 3 : 1;
        half = 2;
    } else {
        // Arithmetic shift: floor division by 2^shift.
        floor = m >> shift;
        rest = static_cast<std::uint64_t>(m) & ((std::uint64_t{1} << shift) - 1);
        half = std::uint64_t{1} << (shift - 1);
    }
    const bool inexact = rest != 0;
    bool up;
    switch (mode) {
    case roundMode::floor:
        up = false;
        break;
    case roundMode::ceil:
        up = inexact;
        break;
    case roundMode::fix:
        up = negative & inexact;
        break;
    case roundMode::nearest:
        up = rest >= half;
        break;
    case roundMode::convergent:
        up = (rest > half) | ((rest == half) & ((floor & 1) != 0));
        break;
    default: // roundMode::round: ties away from zero
        up = (rest > half) | ((rest == half) & !negative);
        break;
    }
    return floor + (up ? 1 : 0);
}

// The same for |m| < 2^127; never overflows.
int128 roundShifted(int128 m, std::uint64_t shift, roundMode mode);

// result = round(m * 2^-shift) for shift >= 1. result must not be m.
void roundShifted(mpz_ptr result, mpz_srcptr m, std::uint64_t shift, roundMode mode);
