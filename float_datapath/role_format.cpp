/*
 * Turns a quantizer's settings into the constants that roleFormat rounds with, so that no setting
 * has to be interpreted again for each value. servesFormat is the gate and must have accepted the
 * settings before configure runs, since the shifts and powers of two there rely on its limits.
 * Arrays of two are indexed by sign, 1 for negative, because rounding works on magnitudes.
 */
#include "role_format.h"

#include <limits>

#include "float_rounding.h"

namespace {

constexpr int64_t widestFractionBits = 52; // 53 significant bits
constexpr uint32_t widestFixedWord = 53;

int64_t floatFractionBits(const quantizerSettings& settings) {
    return int64_t{settings.wordLength} - settings.exponentLength - 1;
}

// The bias of a round mode for one sign, as roundedSteps reads it.
enum class bias { towardZero, awayFromZero, tieAway, tieTowardZero, tieToEven };

// Restates a direction on the number line as one on the magnitude: ceil takes -2.5 to -2, toward
// zero, but 2.5 to 3, away from it.
bias biasOf(roundMode mode, bool negative) {
    switch (mode) {
    case roundMode::ceil:
        return negative ? bias::towardZero : bias::awayFromZero;
    case roundMode::floor:
        return negative ? bias::awayFromZero : bias::towardZero;
    case roundMode::fix:
        return bias::towardZero;
    case roundMode::nearest: // ties toward +Inf
        return negative ? bias::tieTowardZero : bias::tieAway;
    case roundMode::round:
        return bias::tieAway;
    case roundMode::convergent:
        break;
    }
    return bias::tieToEven;
}

} // namespace

bool servesFormat(const quantizerSettings& settings) {
    if (isFloatMode(settings.mode)) {
        return floatFractionBits(settings) <= widestFractionBits;
    }
    if (!isFixedPointMode(settings.mode) || settings.wordLength > widestFixedWord) {
        return false;
    }
    const int64_t step = -settings.fractionLength;
    // Both the step and 2^(step + wordLength) must be finite nonzero doubles; 2^-1074 is the
    // smallest positive one.
    return step >= -1074 && step + int64_t{settings.wordLength} <= 1023;
}

void roleFormat::configure(const quantizerSettings& settings) {
    floating = isFloatMode(settings.mode);
    wrap = wrapsOnOverflow(settings.overflow);
    // The switch only sets masks and clears none, so it counts on a roleFormat whose masks still
    // have their initial values.
    for (int negative = 0; negative < 2; ++negative) {
        const uint64_t all = ~uint64_t{0};
        switch (biasOf(settings.rounding, negative != 0)) {
        case bias::towardZero:
            break;
        case bias::awayFromZero:
            awayMask[negative] = all;
            break;
        case bias::tieAway:
            halfMask[negative] = all;
            break;
        case bias::tieTowardZero:
            halfMask[negative] = all;
            tieDown[negative] = 1;
            break;
        case bias::tieToEven:
            halfMask[negative] = all;
            tieDown[negative] = 1;
            oddMask[negative] = 1;
            break;
        }
    }
    if (floating) {
        // A 16-bit word with 5 exponent bits gives 10 fraction bits, exponents -14 to 15, largest
        // significand 2047 and realmax 2047 * 2^5 = 65504.
        fractionBits = floatFractionBits(settings);
        maxExponent = (int64_t{1} << (settings.exponentLength - 1)) - 1;
        minExponent = 1 - maxExponent;
        largestSignificand = (uint64_t{2} << fractionBits) - 1;
        // realmax = (2^(m+1) - 1)·2^(emax - m), exact as a double.
        const double realmax = static_cast<double>(static_cast<int64_t>(largestSignificand)) *
                               powerOfTwo(maxExponent - fractionBits);
        const double infinity = std::numeric_limits<double>::infinity();
        overflowed[0] =
            overflowsToInfinity(settings.rounding, settings.overflow, false) ? infinity : realmax;
        overflowed[1] =
            overflowsToInfinity(settings.rounding, settings.overflow, true) ? -infinity : -realmax;
        return;
    }
    const uint32_t w = settings.wordLength;
    const bool twosComplement = isTwosComplementMode(settings.mode);
    step = -settings.fractionLength;
    stepValue = powerOfTwo(step);
    wordMask = (uint64_t{1} << w) - 1;
    // With w = 8 and fractionLength 4, two's complement runs from -128 to 127 steps, or -8 to
    // 7.9375; unsigned runs from 0 to 255 steps, or 0 to 15.9375.
    const uint64_t magnitude = twosComplement ? uint64_t{1} << (w - 1) : uint64_t{0};
    largestSteps[0] = twosComplement ? magnitude - 1 : wordMask;
    largestSteps[1] = magnitude;
    lowest = -static_cast<int64_t>(magnitude);
    overflowed[0] = static_cast<double>(static_cast<int64_t>(largestSteps[0])) * stepValue;
    overflowed[1] = static_cast<double>(lowest) * stepValue;
    // Doubles from 2^(step + 52) up to twice that are spaced one step apart, so adding nearlyMagic
    // to a value below nearlyLimit in magnitude rounds it to a whole step. The bounds on step keep
    // half a step at or above 2^-1074 and nearlyMagic finite. Only modes that round to nearest
    // qualify.
    if (halfMask[0] != 0 && step >= -1073 && step <= 971) {
        nearlyMagic = 1.5 * powerOfTwo(step + 52);
        nearlyLimit = powerOfTwo(step + 51);
        halfStepValue = powerOfTwo(step - 1);
    }
}
