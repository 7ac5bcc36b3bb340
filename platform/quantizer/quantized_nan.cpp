#include "quantized_nan.h"

#include <cstdint>
#include <cstring>

namespace {

constexpr int doubleFractionBits = 52;
constexpr std::uint64_t quietBit = std::uint64_t{1} << (doubleFractionBits - 1);
constexpr std::uint64_t positiveQuietNaN = 0x7ff8000000000000;

std::uint64_t bitsOf(double value) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

double fromBits(std::uint64_t bits) {
    double value = 0.0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

} // namespace

double quantizedNaN(const quantizerSettings& settings, double nan) {
    if (settings.mode != quantizerMode::singlePrecision &&
        settings.mode != quantizerMode::floatingPoint) {
        return nan;
    }
    const std::int64_t fractionBits =
        std::int64_t{settings.wordLength} - std::int64_t{settings.exponentLength} - 1;
    std::uint64_t bits = bitsOf(nan) | quietBit;
    if (fractionBits < doubleFractionBits) {
        // Keep the sign, the exponent field and the top fractionBits of the
        // fraction field.
        const int dropped = static_cast<int>(doubleFractionBits - fractionBits);
        bits &= ~((std::uint64_t{1} << dropped) - 1);
    }
    return fromBits(bits);
}

double defaultNaN() {
    return fromBits(positiveQuietNaN);
}
