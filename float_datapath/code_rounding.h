// codeRounding: the float loop's fast rounding to a float format of at most
// 52 significant bits, on a double's bit pattern. Within the format's
// normal range, [2^emin, 2^(emax + 1)), a double's magnitude bits read as an
// integer (its code) count steps of its own lowest bit, and the format's
// step is 2^(52 - m) of them in every binade, a carry out of the fraction
// raising the exponent as it should: rounding to the format there is an
// integer rounding of the code by a fixed number of bits.
//
// A value presented is its nearest double d and the sign of what is left,
// sigma (value - d, +1 away from zero, -1 toward it, 0 when d is exact):
// twice the code plus sigma, rounded by one bit more, decides every case
// exactly, since the residual is at most half of d's lowest bit and the
// format's step is at least two of those. Sigma matters only when the bits
// that the rounding drops are all zero or exactly one half
// (needsResidual); elsewhere any sigma gives the same result.
//
// Values outside the range (zeros, the format's subnormals, values beyond
// realmax, infinities and NaN) are left to roleFormat.
#pragma once

#include <cstdint>

#include "double_fields.h"
#include "role_format.h"

struct codeRounding {
    // The codes served, lowest < code < lowest + 1 + span, lowest being the
    // code of 2^emin; none before configure.
    uint64_t lowest = 0;
    uint64_t span = 0;
    uint64_t overflow = 0; // the code of 2^(emax + 1): a rounding reaching it overflows
    int shift = 0;         // 53 - m
    uint64_t dropped = 0;  // the code's bits below the step
    uint64_t halfStep = 0; // the code's dropped bits of a tie
    uint64_t bias[2] = {0, 0};
    uint64_t odd[2] = {0, 0};
    double overflowed[2] = {0, 0};

    // For a float format of at most 51 fraction bits.
    void configure(const roleFormat& format) {
        const int64_t m = format.fractionBits;
        shift = static_cast<int>(53 - m);
        lowest = static_cast<uint64_t>(format.minExponent + 1023) << 52;
        overflow = static_cast<uint64_t>(format.maxExponent + 1024) << 52;
        span = overflow - lowest - 1;
        dropped = (uint64_t{1} << (shift - 1)) - 1;
        halfStep = uint64_t{1} << (shift - 2);
        const uint64_t whole = (uint64_t{1} << shift) - 1;
        const uint64_t half = uint64_t{1} << (shift - 1);
        for (int negative = 0; negative < 2; ++negative) {
            bias[negative] = (whole & format.awayMask[negative]) +
                             (half & format.halfMask[negative]) - format.tieDown[negative];
            odd[negative] = format.oddMask[negative];
            overflowed[negative] = format.overflowed[negative];
        }
    }

    // Whether the code of these bits lies in the range served.
    bool serves(uint64_t bits) const {
        const uint64_t code = bits & ~(uint64_t{1} << 63);
        return code - lowest - 1 < span;
    }

    bool needsResidual(uint64_t bits) const {
        const uint64_t below = bits & dropped;
        return below == 0 || below == halfStep;
    }

    // The rounded code, with the sign's bit, of the value whose nearest
    // double has these bits (which serves accepts) and whose residual has
    // the sign sigma. The value overflows when the code without the sign's
    // bit reaches overflow.
    uint64_t round(uint64_t bits, int64_t sigma) const {
        const uint64_t sign = bits & (uint64_t{1} << 63);
        const bool negative = sign != 0;
        const uint64_t twice = ((bits ^ sign) << 1) + static_cast<uint64_t>(sigma);
        const uint64_t steps =
            (twice + bias[negative] + ((twice >> shift) & odd[negative])) >> shift;
        return (steps << (shift - 1)) | sign;
    }
    bool overflows(uint64_t rounded) const { return (rounded & ~(uint64_t{1} << 63)) >= overflow; }
};

// The sign of t relative to s (+1 for the same sign, -1 for the other, 0 for
// a zero t).
inline int64_t residualSign(double t, uint64_t sBits) {
    const uint64_t tBits = doubleBits(t);
    const int64_t nonzero = (tBits << 1) != 0 ? 1 : 0;
    const int64_t opposite = static_cast<int64_t>((tBits ^ sBits) >> 63);
    return nonzero - 2 * (nonzero & opposite);
}
