// The settings of a quantizer: its mode, round mode, overflow mode and
// number format, parsed from the names that Octave users write and validated
// before any object is made. Every refusal is a std::invalid_argument whose
// message names the problem.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

enum class quantizerMode {
    fixedPoint,         // "fixed": two's complement, format [wordlength fractionlength]
    unsignedFixedPoint, // "ufixed": format [wordlength fractionlength]
    floatingPoint,      // "float": format [wordlength exponentlength]
    singlePrecision,    // "single": float [32 8]
    doublePrecision,    // "double": float [64 11]
    none,               // "none": no fixed-point quantization
};

enum class roundMode {
    ceil,       // toward +Inf
    convergent, // nearest, ties to even
    fix,        // toward zero
    floor,      // toward -Inf
    nearest,    // nearest, ties toward +Inf
    round,      // nearest, ties away from zero
};

enum class overflowMode {
    saturate, // fixed: clamp to the range's ends; float: +-realmax
    wrap,     // fixed: modulo 2^wordlength into the range; float: IEEE 754's rule
};

// The kinds of mode: fixed and ufixed are fixed point, fixed alone two's
// complement (a signed range); float, single and double are floating point.
// None is neither.
constexpr bool isFixedPointMode(quantizerMode mode) {
    return mode == quantizerMode::fixedPoint || mode == quantizerMode::unsignedFixedPoint;
}
constexpr bool isTwosComplementMode(quantizerMode mode) {
    return mode == quantizerMode::fixedPoint;
}
constexpr bool isFloatMode(quantizerMode mode) {
    return mode == quantizerMode::floatingPoint || mode == quantizerMode::singlePrecision ||
           mode == quantizerMode::doublePrecision;
}
constexpr bool wrapsOnOverflow(overflowMode overflow) {
    return overflow == overflowMode::wrap;
}

// Validated settings. fractionLength is used by fixed and ufixed only,
// exponentLength by the float modes only (the other is 0); the overflow mode
// has an effect on fixed, ufixed and the float modes but is kept for none too.
struct quantizerSettings {
    quantizerMode mode = quantizerMode::fixedPoint;
    roundMode rounding = roundMode::floor;
    overflowMode overflow = overflowMode::saturate;
    std::uint32_t wordLength = 16;
    std::int64_t fractionLength = 15;
    std::uint32_t exponentLength = 0;
};

// Limits that keep every value a format can hold, and every step of its
// rounding, inside the exponent range of the number library, and what a
// format can cost bounded: with words and fraction lengths of at most 2^16
// bits, any exact sum or product of a call's values spans some 2^18 bits
// (tens of kilobytes), however far apart the formats lie. A float
// format's range must also fit a double's, since its values reach Octave as
// doubles: an exponent length of at most 11, and with 11 a word length of at
// most 64 (a larger one would put realmax above a double's).
constexpr std::uint32_t maxQuantizerWordLength = 65536;
constexpr std::int64_t maxFractionLengthMagnitude = 65536;
constexpr std::uint32_t minExponentLength = 2;
constexpr std::uint32_t maxExponentLength = 11;
constexpr std::uint32_t maxWordLengthAtMaxExponentLength = 64;

// The names as users write them ("fixed", "convergent", "wrap", ...).
// Matching ignores case. find* return nothing for an unknown name; parse*
// throw std::invalid_argument naming it and listing the accepted names.
std::optional<quantizerMode> findQuantizerMode(const std::string& name);
std::optional<roundMode> findRoundMode(const std::string& name);
std::optional<overflowMode> findOverflowMode(const std::string& name);
quantizerMode parseQuantizerMode(const std::string& name);
roundMode parseRoundMode(const std::string& name);
overflowMode parseOverflowMode(const std::string& name);

// The canonical lower-case names.
const char* quantizerModeName(quantizerMode mode);
const char* roundModeName(roundMode mode);
const char* overflowModeName(overflowMode mode);

// Settings from names and a format as Octave holds them: format is
// [wordlength fractionlength] for fixed and ufixed, [wordlength
// exponentlength] for float. Single, double and none fix their own format,
// so for them the format is ignored (it may be empty). Throws
// std::invalid_argument for an unknown name, a format of the wrong size,
// lengths that are not whole numbers or lie outside the limits above, a
// float format that leaves no fraction bit, or one whose range a double
// could not hold.
quantizerSettings makeQuantizerSettings(const std::string& mode, const std::string& roundMode,
                                        const std::string& overflowMode,
                                        const std::vector<double>& format);

// Checks settings built by hand (the same rules as makeQuantizerSettings,
// with single, double and none required to carry their own format:
// [32 8], [64 11] and [0 0]). Throws std::invalid_argument.
void validateQuantizerSettings(const quantizerSettings& settings);
