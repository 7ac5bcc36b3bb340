// roleFormat: one quantizer's format as the float loop rounds to it, on
// doubles and in integer code: a float format of at most 53 significant
// bits (float [w e] with w - e - 1 <= 52, single, double) or a fixed or
// ufixed format of at most 53 bits whose every value is a double. It rounds
// a scaled value (scaled_value.h) exactly as formatQuantizer rounds the same
// number (float_rounding.h, fixed_point_rounding.h), and says what the
// rounding was for the counts: an overflow, an underflow, or neither.
//
// Float: the value is rounded under the round mode to a multiple of 2^step,
// step = max(top, emin) - m with 2^top <= |value| < 2^(top + 1); a value
// whose top or rounded top lies above emax overflows to +-Inf or
// +-realmax (overflowsToInfinity), one that rounds to zero underflows to a
// zero of its sign. Fixed: the value is rounded to a multiple of 2^-f; a
// result outside the range overflows (saturated or wrapped), a nonzero value
// that rounds to zero underflows; the one zero is +0.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "double_fields.h"
#include "quantizer_settings.h"
#include "scaled_value.h"
#include "wrapped_into_range.h"

enum class roundingEvent { none, overflow, underflow };

struct roleFormat {
    bool floating = true; // float, single, double; fixed or ufixed otherwise
    bool wrap = false;
    // Float: m fraction bits, the exponent range and the largest significand
    // 2^(m+1) - 1 (in steps).
    int64_t fractionBits = 0;
    int64_t minExponent = 0;
    int64_t maxExponent = 0;
    uint64_t largestSignificand = 0;
    // Fixed: the step's exponent -f and 2^-f, the largest |k| of a positive
    // and of a negative result, and the range's lowest k and word mask for
    // wrapping.
    int64_t step = 0;
    double stepValue = 0;
    uint64_t largestSteps[2] = {0, 0};
    int64_t lowest = 0;
    uint64_t wordMask = 0;
    // What an overflow gives, for a positive and a negative value: float
    // +-Inf or +-realmax; fixed the range's nearer end.
    double overflowed[2] = {0, 0};
    // Each round mode as the bias added to a magnitude before the shift,
    // for a positive and a negative value: all ones where the bias holds
    // the whole step less one (away from zero) or half the step, one where
    // a tie goes toward zero, one where it goes to the even neighbour.
    uint64_t awayMask[2] = {0, 0};
    uint64_t halfMask[2] = {0, 0};
    uint64_t tieDown[2] = {0, 0};
    uint64_t oddMask[2] = {0, 0};
    // Fixed with a nearest mode: the magic sum's constant 1.5·2^(52 - f) and
    // what roundFixedNearly takes (0 when it takes nothing).
    double nearlyMagic = 0;
    double nearlyLimit = 0;
    double halfStepValue = 0;

    // settings must be a format the float loop serves (servesFormat).
    void configure(const quantizerSettings& settings);

    // The rounded magnitude, in steps, of x2 = 2·significand + inexact
    // shifted right by shift (1 to 63) bits.
    uint64_t roundedSteps(bool negative, uint64_t x2, int64_t shift) const {
        const uint64_t whole = (uint64_t{1} << shift) - 1;
        const uint64_t half = uint64_t{1} << (shift - 1);
        const uint64_t odd = (x2 >> shift) & 1;
        const uint64_t bias = (whole & awayMask[negative]) + (half & halfMask[negative]) -
                              tieDown[negative] + (odd & oddMask[negative]);
        return (x2 + bias) >> shift;
    }

    // The float rounding of v.
    double roundFloat(const scaledValue& v, roundingEvent& event) const {
        const int64_t top = v.exponent + 63 - __builtin_clzll(v.significand);
        if (top > maxExponent) {
            event = roundingEvent::overflow;
            return overflowed[v.negative];
        }
        const int64_t stepExponent = std::max(top, minExponent) - fractionBits;
        const int64_t shift = std::min<int64_t>(stepExponent - v.exponent + 1, 63);
        const uint64_t k = roundedSteps(v.negative, (v.significand << 1) | v.inexact, shift);
        const uint64_t sign = static_cast<uint64_t>(v.negative) << 63;
        if (k == 0) {
            event = roundingEvent::underflow;
            return doubleFromBits(sign);
        }
        if (top >= minExponent) {
            if (k > largestSignificand && top == maxExponent) {
                event = roundingEvent::overflow; // rounded up to 2^(emax + 1)
                return overflowed[v.negative];
            }
            // k in [2^m, 2^(m+1)]: the double of exponent top with k's bits
            // below the leading one as its fraction (a carry into the
            // exponent field makes 2^(top + 1)).
            const uint64_t exponentField = static_cast<uint64_t>(top + 1022) << 52;
            return doubleFromBits(sign | (exponentField + (k << (52 - fractionBits))));
        }
        // The format's subnormals, k·2^(emin - m), are exact as a product.
        return doubleFromBits(sign | doubleBits(static_cast<double>(static_cast<int64_t>(k)) *
                                                powerOfTwo(stepExponent)));
    }

    // The fixed rounding of v. False when v's form holds too few bits for
    // the result, which then needs the exact value: a value so far beyond
    // the range that only wrapping it needs its low bits.
    bool roundFixed(const scaledValue& v, roundingEvent& event, double& result) const {
        const int64_t shift = step - v.exponent + 1;
        uint64_t k = 0;
        bool far = false;
        if (shift >= 2 || (shift == 1 && v.inexact == 0)) {
            k = roundedSteps(v.negative, (v.significand << 1) | v.inexact,
                             std::min<int64_t>(shift, 63));
        } else if (v.inexact == 0) {
            // On the grid: k = significand·2^(1 - shift), kept to its low
            // 64 bits (all that wrapping reads) when it reaches 2^64.
            const int64_t left = 1 - shift;
            far = left >= 64 || (v.significand >> (64 - left)) != 0;
            k = left >= 64 ? 0 : v.significand << left;
        } else if (!wrap) {
            far = true; // at least 2^54 steps: beyond every range
        } else {
            return false;
        }
        if (far || k > largestSteps[v.negative]) {
            event = roundingEvent::overflow;
            if (!wrap) {
                result = overflowed[v.negative];
            } else {
                const uint64_t low = v.negative ? 0 - k : k;
                result = static_cast<double>(wrappedIntoRange(low, lowest, wordMask)) * stepValue;
            }
            return true;
        }
        if (k == 0) {
            event = roundingEvent::underflow;
            result = 0.0;
            return true;
        }
        const int64_t steps = static_cast<int64_t>(k);
        result = static_cast<double>(v.negative ? -steps : steps) * stepValue;
        return true;
    }

    // The fixed rounding of a double x under a nearest mode, true for the
    // usual case: |x| below 2^(51 - f), no tie and a nonzero result, in the
    // range or saturated. There x + 1.5·2^(52 - f) lies in a binade whose
    // lowest bit is the step, so the doubles' own rounding takes x to the
    // nearest step and the constant's removal is exact; x less that result
    // is exact too, which shows a tie.
    bool roundFixedNearly(double x, double& result, roundingEvent& event) const {
        const double r = (x + nearlyMagic) - nearlyMagic;
        if (!(std::fabs(x) < nearlyLimit) || std::fabs(x - r) == halfStepValue || r == 0.0) {
            return false;
        }
        if (__builtin_expect(r > overflowed[0] || r < overflowed[1], 0)) {
            if (wrap) {
                return false;
            }
            event = roundingEvent::overflow;
            result = overflowed[r < 0.0];
            return true;
        }
        result = r;
        return true;
    }

    // The fixed rounding of a double x, true for the usual case: x normal
    // and a shift of 1 to 63 bits, whose steps then hold the result
    // exactly, overflows and underflows included; false for any other x,
    // which roundFixed takes.
    bool roundFixedUsually(uint64_t bits, double& result, roundingEvent& event) const {
        const int64_t biased = static_cast<int64_t>((bits >> 52) & 0x7ff);
        const int64_t shift = step - (biased - 1075) + 1;
        if (static_cast<uint64_t>(biased - 1) >= 0x7fe || static_cast<uint64_t>(shift - 1) > 62) {
            return false;
        }
        const bool negative = (bits >> 63) != 0;
        const uint64_t significand = (bits & ((uint64_t{1} << 52) - 1)) | uint64_t{1} << 52;
        const uint64_t k = roundedSteps(negative, significand << 1, shift);
        if (__builtin_expect(k - 1 >= largestSteps[negative], 0)) {
            if (k == 0) {
                event = roundingEvent::underflow;
                result = 0.0;
                return true;
            }
            event = roundingEvent::overflow;
            if (!wrap) {
                result = overflowed[negative];
            } else {
                const uint64_t low = negative ? 0 - k : k;
                result = static_cast<double>(wrappedIntoRange(low, lowest, wordMask)) * stepValue;
            }
            return true;
        }
        const int64_t steps = static_cast<int64_t>(k);
        result = static_cast<double>(negative ? -steps : steps) * stepValue;
        return true;
    }

    // 2^e for -1074 <= e <= 1023.
    static double powerOfTwo(int64_t e) {
        return doubleFromBits(e >= -1022 ? static_cast<uint64_t>(e + 1023) << 52
                                         : uint64_t{1} << (e + 1074));
    }
};

// Whether the float loop rounds to these settings' format: a float mode of
// at most 52 fraction bits, or fixed or ufixed of at most 53 bits whose
// values are all doubles (steps from 2^-1074, the range below 2^1023).
bool servesFormat(const quantizerSettings& settings);
