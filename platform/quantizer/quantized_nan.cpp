/*
 * Picks the bit pattern a NaN takes on in a quantizer's format, working on the double's raw bits.
 * Modes other than single and float hand the input back untouched.
 */
#include "quantized_nan.h"

#include <cstdint>

#include "double_fields.h"

namespace {

constexpr int doubleFractionBits = 52;
constexpr std::uint64_t quietBit = std::uint64_t{1} << (doubleFractionBits - 1);
constexpr std::uint64_t positiveQuietNaN = 0x7ff8000000000000;

} // namespace

double quantizedNaN(const quantizerSettings& settings, double nan) {
    if (settings.mode != quantizerMode::singlePrecision &&
        settings.mode != quantizerMode::floatingPoint) {
        return nan;
    }
    const std::int64_t fractionBits =
        std::int64_t{settings.wordLength} - std::int64_t{settings.exponentLength} - 1;
    // Setting the quiet bit first keeps the result a NaN even if the cut below clears every other
    // fraction bit.
    std::uint64_t bits = doubleBits(nan) | quietBit;
    if (fractionBits < doubleFractionBits) {
        // Keep the sign, the exponent field and the top fractionBits of the
        // fraction field.
        const int dropped = static_cast<int>(doubleFractionBits - fractionBits);
        // Single has 32 - 8 - 1 = 23 fraction bits, so the low 29 are cleared.
        bits &= ~((std::uint64_t{1} << dropped) - 1);
    }
    return doubleFromBits(bits);
}

double defaultNaN() {
    return doubleFromBits(positiveQuietNaN);
}
