// codeRounding: the float loop's fast rounding to a float format of at most
// 53 significant bits, on a double's bit pattern. Within the format's
// normal range, [2^emin, 2^(emax + 1)), a double's magnitude bits read as an
// integer (its code) count steps of its own lowest bit, and the format's
// step is 2^(52 - m) of them in every binade, a carry out of the fraction
// raising the exponent as it should: rounding to the format there is an
// integer rounding of the code by a fixed number of bits.
//
// A value presented is its nearest double d and the sign of what is left,
// sigma (value - d, +1 away from zero, -1 toward it, 0 when d is exact).
// With at most 52 significant bits, twice the code plus sigma, rounded by
// one bit more, decides every case exactly, since the residual is at most
// half of d's lowest bit and the format's step is at least two of those.
// Sigma matters only where the bits that the rounding drops are exactly one
// half under a round-to-nearest mode, or all zero under a directed one
// (needsResidual); elsewhere any sigma gives the same result, the residual
// being far smaller than half a step, and the rounding is then one add and
// one mask on d's bits (roundUsually). With 53 (full), the format's grid is
// the doubles' own: the result is d or a neighbour, by the round mode, sigma
// and whether the residual is exactly half of d's lowest bit (a tie, which
// d, the nearest double with ties to even, has settled for convergent).
//
// Values outside the range (zeros, the format's subnormals, values within a
// step of 2^(emax + 1), which may overflow, values beyond, infinities and
// NaN) are left to roleFormat, so that no value served overflows.
#pragma once

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "double_fields.h"
#include "role_format.h"

struct codeRounding {
    // The codes served, lowest < code < lowest + 1 + span, lowest being the
    // code of 2^emin and lowest + 1 + span one step below that of
    // 2^(emax + 1); none before configure.
    uint64_t lowest = 0;
    uint64_t span = 0;
    int shift = 0;         // 53 - m
    int stepShift = 0;     // 52 - m: a step is 2^stepShift codes
    uint64_t dropped = 0;  // the code's bits below the step
    uint64_t halfStep = 0; // the code's dropped bits of a tie
    uint64_t decided = 0;  // the dropped bits for which sigma decides
    uint64_t bias[2] = {0, 0};
    uint64_t odd[2] = {0, 0};
    // Where sigma does not decide (needsResidual false), the rounded bits
    // are (bits + usualAdd[sign]) & usualKeep, the sign and exponent
    // included: no tie is left, so half a step rounds every nearest mode
    // and none or all but one code every directed one.
    uint64_t usualAdd[2] = {0, 0};
    uint64_t usualKeep = ~uint64_t{0};
    bool symmetric = true; // usualAdd the same for both signs
    // A value that is its double (sigma 0) rounds as (bits + exactAdd[sign]
    // + the step's parity under convergent) & usualKeep: a tie is then
    // exactly half a step, settled by the add.
    uint64_t exactAdd[2] = {0, 0};
    bool exactSymmetric = true;
    bool evenTies = false;
    int64_t parityShift[2] = {0, 0}; // stepShift, as the vector shift reads it
    // 52 fraction bits: the step to d's neighbour, for each sign, sigma
    // and tie, as (sigma + 1)·2 + tie.
    bool full = false;
    uint64_t neighbour[2][6] = {};

    // For a float format of at most 52 fraction bits.
    void configure(const roleFormat& format) {
        const int64_t m = format.fractionBits;
        lowest = static_cast<uint64_t>(format.minExponent + 1023) << 52;
        const uint64_t overflow = static_cast<uint64_t>(format.maxExponent + 1024) << 52;
        span = overflow - (uint64_t{1} << (52 - m)) - lowest - 1;
        full = m == 52;
        if (full) {
            configureFull(format);
            return;
        }
        shift = static_cast<int>(53 - m);
        stepShift = shift - 1;
        dropped = (uint64_t{1} << (shift - 1)) - 1;
        halfStep = uint64_t{1} << (shift - 2);
        // The nearest modes round both signs to nearest, the directed ones
        // neither.
        decided = format.halfMask[0] != 0 ? halfStep : 0;
        const uint64_t step = uint64_t{1} << stepShift;
        usualKeep = ~(step - 1);
        for (int negative = 0; negative < 2; ++negative) {
            usualAdd[negative] = format.halfMask[negative] != 0   ? step / 2
                                 : format.awayMask[negative] != 0 ? step - 1
                                                                  : 0;
        }
        symmetric = usualAdd[0] == usualAdd[1];
        for (int negative = 0; negative < 2; ++negative) {
            exactAdd[negative] = format.halfMask[negative] == 0
                                     ? usualAdd[negative]
                                     : step / 2 - format.tieDown[negative];
        }
        exactSymmetric = exactAdd[0] == exactAdd[1];
        evenTies = format.oddMask[0] != 0;
        parityShift[0] = stepShift;
        const uint64_t whole = (uint64_t{1} << shift) - 1;
        const uint64_t half = uint64_t{1} << (shift - 1);
        for (int negative = 0; negative < 2; ++negative) {
            bias[negative] = (whole & format.awayMask[negative]) +
                             (half & format.halfMask[negative]) - format.tieDown[negative];
            odd[negative] = format.oddMask[negative];
        }
    }

    void configureFull(const roleFormat& format) {
        for (int negative = 0; negative < 2; ++negative) {
            for (int64_t sigma = -1; sigma <= 1; ++sigma) {
                for (int tie = 0; tie < 2; ++tie) {
                    int64_t step = 0;
                    if (format.awayMask[negative] != 0) {
                        step = sigma > 0 ? 1 : 0;
                    } else if (format.halfMask[negative] == 0) {
                        step = sigma < 0 ? -1 : 0; // toward zero
                    } else if (tie != 0 && format.oddMask[negative] == 0) {
                        // A tie away from zero, or toward it.
                        step = format.tieDown[negative] == 0 ? (sigma > 0 ? 1 : 0)
                                                             : (sigma < 0 ? -1 : 0);
                    }
                    neighbour[negative][(sigma + 1) * 2 + tie] = static_cast<uint64_t>(step);
                }
            }
        }
    }

    // Whether the code of these bits lies in the range served.
    bool serves(uint64_t bits) const {
        const uint64_t code = bits & ~(uint64_t{1} << 63);
        return code - lowest - 1 < span;
    }

    bool needsResidual(uint64_t bits) const { return (bits & dropped) == decided; }

    // The rounded code, with the sign's bit, of the value whose nearest
    // double has these bits (which serves accepts) and whose residual has
    // the sign sigma.
    uint64_t round(uint64_t bits, int64_t sigma) const {
        const uint64_t sign = bits & (uint64_t{1} << 63);
        const bool negative = sign != 0;
        const uint64_t twice = ((bits ^ sign) << 1) + static_cast<uint64_t>(sigma);
        const uint64_t steps =
            (twice + bias[negative] + ((twice >> shift) & odd[negative])) >> shift;
        return (steps << stepShift) | sign;
    }
    // The rounding of d, whose bits serves accepts and needsResidual does
    // not, on d's own register: the one step that the chain of a recursion
    // waits for, so kept off the integer registers.
    double roundUsually(double d) const {
#if defined(__SSE2__)
        const __m128i bits = _mm_castpd_si128(_mm_set_sd(d));
        __m128i add = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(&usualAdd[0]));
        if (!symmetric) {
            // The sign bit spread over the low 64 bits picks usualAdd[1].
            const __m128i negative = _mm_srai_epi32(_mm_shuffle_epi32(bits, 0x55), 31);
            const __m128i other = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(&usualAdd[1]));
            add = _mm_xor_si128(add, _mm_and_si128(negative, _mm_xor_si128(add, other)));
        }
        const __m128i keep = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(&usualKeep));
        return _mm_cvtsd_f64(_mm_castsi128_pd(_mm_and_si128(_mm_add_epi64(bits, add), keep)));
#else
        const uint64_t bits = doubleBits(d);
        return doubleFromBits((bits + usualAdd[bits >> 63]) & usualKeep);
#endif
    }

    // The rounding of a value that is exactly the double d, whose bits serves
    // accepts, on d's own register as roundUsually.
    double roundExact(double d) const {
#if defined(__SSE2__)
        const __m128i bits = _mm_castpd_si128(_mm_set_sd(d));
        __m128i add = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(&exactAdd[0]));
        if (!exactSymmetric) {
            const __m128i negative = _mm_srai_epi32(_mm_shuffle_epi32(bits, 0x55), 31);
            const __m128i other = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(&exactAdd[1]));
            add = _mm_xor_si128(add, _mm_and_si128(negative, _mm_xor_si128(add, other)));
        }
        if (evenTies) {
            // The lowest bit of the step below: one more for an odd one.
            const __m128i count =
                _mm_loadl_epi64(reinterpret_cast<const __m128i*>(&parityShift[0]));
            add =
                _mm_add_epi64(add, _mm_and_si128(_mm_srl_epi64(bits, count), _mm_cvtsi32_si128(1)));
        }
        const __m128i keep = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(&usualKeep));
        return _mm_cvtsd_f64(_mm_castsi128_pd(_mm_and_si128(_mm_add_epi64(bits, add), keep)));
#else
        const uint64_t bits = doubleBits(d);
        const uint64_t parity = evenTies ? (bits >> stepShift) & 1 : 0;
        return doubleFromBits((bits + exactAdd[bits >> 63] + parity) & usualKeep);
#endif
    }

    // The same for 52 fraction bits, tie telling whether the residual is
    // exactly half of d's lowest bit.
    uint64_t roundFull(uint64_t bits, int64_t sigma, bool tie) const {
        const uint64_t sign = bits & (uint64_t{1} << 63);
        return ((bits ^ sign) + neighbour[sign != 0][(sigma + 1) * 2 + tie]) | sign;
    }
};

// Whether a nonzero residual t of a normal s lies halfway between s and its
// neighbour on t's side: half of s's lowest bit away from zero or below an s
// that is no power of two, a quarter of it below a power of two.
inline bool isTie(double t, uint64_t sBits) {
    const uint64_t tBits = doubleBits(t);
    const bool inward = ((tBits ^ sBits) >> 63) != 0;
    const bool powerOfTwo = (sBits & ((uint64_t{1} << 52) - 1)) == 0;
    const int64_t e =
        static_cast<int64_t>((sBits >> 52) & 0x7ff) - 1076 - (inward && powerOfTwo ? 1 : 0);
    // 2^e as a double's bits: normal, subnormal, or none below 2^-1074.
    const uint64_t half = e >= -1022   ? static_cast<uint64_t>(e + 1023) << 52
                          : e >= -1074 ? uint64_t{1} << (e + 1074)
                                       : 0;
    return half != 0 && (tBits & ~(uint64_t{1} << 63)) == half;
}

// The sign of t relative to s (+1 for the same sign, -1 for the other, 0 for
// a zero t).
inline int64_t residualSign(double t, uint64_t sBits) {
    const uint64_t tBits = doubleBits(t);
    const int64_t nonzero = (tBits << 1) != 0 ? 1 : 0;
    const int64_t opposite = static_cast<int64_t>((tBits ^ sBits) >> 63);
    return nonzero - 2 * (nonzero & opposite);
}
