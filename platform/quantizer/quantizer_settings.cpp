/*
 * Turns mode names and format numbers into quantizerSettings, and refuses bad ones with
 * std::invalid_argument. Constant tables pair each name with its enumerator and serve both
 * directions, from name to value and back. makeQuantizerSettings parses the names, fills in the
 * lengths that the mode calls for, and passes the result to validateQuantizerSettings, which also
 * accepts settings built by hand. Lengths given as doubles are checked for range and wholeness
 * before they are cast to integers.
 */
#include "quantizer_settings.h"

#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <utility>

namespace {

// N must equal the number of rows: a larger N would leave rows with a null name, which findName
// would then compare with a string.
template <typename Enum, std::size_t N>
using nameTable = std::array<std::pair<const char*, Enum>, N>;

// The row order is also the order in which parseName lists the accepted names. A new enumerator
// needs a row here, or nameOf reports it as "unknown".
constexpr nameTable<quantizerMode, 6> modeNames{{
    {"fixed", quantizerMode::fixedPoint},
    {"ufixed", quantizerMode::unsignedFixedPoint},
    {"float", quantizerMode::floatingPoint},
    {"single", quantizerMode::singlePrecision},
    {"double", quantizerMode::doublePrecision},
    {"none", quantizerMode::none},
}};

// validateQuantizerSettings accepts a round mode only if it has a row here; the same holds for
// overflow modes and the next table.
constexpr nameTable<roundMode, 6> roundModeNames{{
    {"ceil", roundMode::ceil},
    {"convergent", roundMode::convergent},
    {"fix", roundMode::fix},
    {"floor", roundMode::floor},
    {"nearest", roundMode::nearest},
    {"round", roundMode::round},
}};

constexpr nameTable<overflowMode, 2> overflowModeNames{{
    {"saturate", overflowMode::saturate},
    {"wrap", overflowMode::wrap},
}};

std::string lowerCase(const std::string& text) {
    std::string lower = text;
    for (char& c : lower) {
        // std::tolower is defined only for unsigned char values and EOF, so a negative char must
        // be converted first.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return lower;
}

// Only the argument is folded to lower case, so a table name containing a capital could never
// match.
template <typename Enum, std::size_t N>
std::optional<Enum> findName(const nameTable<Enum, N>& table, const std::string& name) {
    const std::string lower = lowerCase(name);
    for (const auto& entry : table) {
        if (lower == entry.first) {
            return entry.second;
        }
    }
    return std::nullopt;
}

// The result points to a string literal, so it stays valid and the caller must not free it. No
// table may use "unknown" as a name, because validation takes that text to mean that no row was
// found.
template <typename Enum, std::size_t N>
const char* nameOf(const nameTable<Enum, N>& table, Enum value) {
    for (const auto& entry : table) {
        if (entry.second == value) {
            return entry.first;
        }
    }
    return "unknown";
}

// The word in what goes into the message: parsing "clip" as an overflow mode gives "unknown
// overflow mode 'clip'; expected one of saturate, wrap".
template <typename Enum, std::size_t N>
Enum parseName(const nameTable<Enum, N>& table, const std::string& name, const char* what) {
    if (const auto found = findName(table, name)) {
        return *found;
    }
    std::string message = std::string("unknown ") + what + " '" + name + "'; expected one of";
    for (std::size_t i = 0; i < N; ++i) {
        message += (i == 0 ? " " : ", ");
        message += table[i].first;
    }
    throw std::invalid_argument(message);
}

std::string shown(double value) {
    char text[32];
    // Seventeen significant digits tell any two doubles apart, so a value just off a whole number
    // is not shown as whole. The longest such text has 24 characters and fits the buffer.
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

std::string shown(std::int64_t value) {
    return std::to_string(value);
}

// The offending value arrives as text, so that the checks on doubles and on integers can share one
// message.
[[noreturn]] void refuseLength(const char* what, const std::string& value, std::int64_t lowest,
                               std::int64_t highest) {
    throw std::invalid_argument(std::string(what) + " must be a whole number from " +
                                std::to_string(lowest) + " to " + std::to_string(highest) +
                                ", not " + value);
}

// A format length as Octave holds it: a double that must be whole and within
// [lowest, highest].
std::int64_t wholeLength(double value, const char* what, std::int64_t lowest,
                         std::int64_t highest) {
    // The range test is written as a negation so that NaN, which fails every ordered comparison,
    // is refused too. It also keeps infinities and huge values away from the cast below. A value
    // such as 16.5 passes the range test but differs from its floor, 16.
    if (!(value >= static_cast<double>(lowest) && value <= static_cast<double>(highest)) ||
        value != std::floor(value)) {
        refuseLength(what, shown(value), lowest, highest);
    }
    return static_cast<std::int64_t>(value);
}

// Counterpart of wholeLength for lengths that are already integers; the 32-bit fields widen to
// int64_t without loss.
void checkLength(std::int64_t value, const char* what, std::int64_t lowest, std::int64_t highest) {
    if (value < lowest || value > highest) {
        refuseLength(what, shown(value), lowest, highest);
    }
}

// Must run before format[0] and format[1] are read, since indexing a vector does not check its
// bounds.
void checkFormatSize(const std::vector<double>& format, const char* mode, const char* layout) {
    if (format.size() != 2) {
        throw std::invalid_argument(std::string("the format of a ") + mode + " quantizer must be " +
                                    layout + ", not " + std::to_string(format.size()) + " values");
    }
}

// Demands an exact match, so default settings in which only the mode was changed to single are
// refused: they still carry a word length of 16 and a fraction length of 15.
void requireFormat(const quantizerSettings& settings, std::uint32_t wordLength,
                   std::int64_t fractionLength, std::uint32_t exponentLength) {
    if (settings.wordLength != wordLength || settings.fractionLength != fractionLength ||
        settings.exponentLength != exponentLength) {
        throw std::invalid_argument(std::string("a ") + quantizerModeName(settings.mode) +
                                    " quantizer has wordlength " + std::to_string(wordLength) +
                                    " and exponentlength " + std::to_string(exponentLength));
    }
}

constexpr std::int64_t minWordLength = 1;

// A float format whose range reaches beyond a double's: its realmax,
// realmin and largest values would reach Octave as Inf or 0.
bool rangeExceedsDouble(std::int64_t wordLength, std::int64_t exponentLength) {
    // [64 11] passes and [65 11] does not; with an exponent length of 10 or less the word length
    // plays no part here.
    return exponentLength > maxExponentLength ||
           (exponentLength == maxExponentLength && wordLength > maxWordLengthAtMaxExponentLength);
}

void refuseRangeBeyondDouble(std::int64_t wordLength, std::int64_t exponentLength) {
    throw std::invalid_argument("a double could not hold the range of float [" +
                                std::to_string(wordLength) + " " + std::to_string(exponentLength) +
                                "]: exponentlength must be at most " +
                                std::to_string(maxExponentLength) + ", and wordlength at most " +
                                std::to_string(maxWordLengthAtMaxExponentLength) +
                                " with exponentlength " + std::to_string(maxExponentLength));
}

// A whole exponent length that is otherwise acceptable but, with the word
// length, gives a range beyond a double's is refused as such.
void checkFloatRange(std::int64_t wordLength, double exponentLength) {
    // A NaN, fractional or out-of-limits length passes through silently, leaving the length check
    // that follows each call to report it. So 12 is refused here for its range, while 12.5 gets
    // wholeLength's message. The upper bound also keeps the casts within int64_t.
    if (exponentLength == std::floor(exponentLength) && exponentLength >= minExponentLength &&
        exponentLength <= static_cast<double>(maxQuantizerWordLength) &&
        rangeExceedsDouble(wordLength, static_cast<std::int64_t>(exponentLength))) {
        refuseRangeBeyondDouble(wordLength, static_cast<std::int64_t>(exponentLength));
    }
}

} // namespace

std::optional<quantizerMode> findQuantizerMode(const std::string& name) {
    return findName(modeNames, name);
}
std::optional<roundMode> findRoundMode(const std::string& name) {
    return findName(roundModeNames, name);
}
std::optional<overflowMode> findOverflowMode(const std::string& name) {
    return findName(overflowModeNames, name);
}

quantizerMode parseQuantizerMode(const std::string& name) {
    return parseName(modeNames, name, "mode");
}
roundMode parseRoundMode(const std::string& name) {
    return parseName(roundModeNames, name, "round mode");
}
overflowMode parseOverflowMode(const std::string& name) {
    return parseName(overflowModeNames, name, "overflow mode");
}

const char* quantizerModeName(quantizerMode mode) {
    return nameOf(modeNames, mode);
}
const char* roundModeName(roundMode mode) {
    return nameOf(roundModeNames, mode);
}
const char* overflowModeName(overflowMode mode) {
    return nameOf(overflowModeNames, mode);
}

// Names are parsed before the format is looked at, so a bad name is reported first. Inside this
// body the parameters roundMode and overflowMode hide the enum types of the same names.
quantizerSettings makeQuantizerSettings(const std::string& mode, const std::string& roundMode,
                                        const std::string& overflowMode,
                                        const std::vector<double>& format) {
    quantizerSettings settings;
    settings.mode = parseQuantizerMode(mode);
    settings.rounding = parseRoundMode(roundMode);
    settings.overflow = parseOverflowMode(overflowMode);
    // The member's default is 15, but the modes that use no fraction length must carry 0 to pass
    // requireFormat.
    settings.fractionLength = 0;
    switch (settings.mode) {
    case quantizerMode::fixedPoint:
    case quantizerMode::unsignedFixedPoint:
        checkFormatSize(format, quantizerModeName(settings.mode), "[wordlength fractionlength]");
        // The limit of 65536 makes the narrowing cast lossless.
        settings.wordLength = static_cast<std::uint32_t>(
            wholeLength(format[0], "wordlength", minWordLength, maxQuantizerWordLength));
        settings.fractionLength = wholeLength(
            format[1], "fractionlength", -maxFractionLengthMagnitude, maxFractionLengthMagnitude);
        break;
    case quantizerMode::floatingPoint:
        checkFormatSize(format, "float", "[wordlength exponentlength]");
        settings.wordLength = static_cast<std::uint32_t>(
            wholeLength(format[0], "wordlength", minWordLength, maxQuantizerWordLength));
        // Comes before wholeLength so that a whole exponent length above 11 is explained by the
        // double's range rather than by a bare limit.
        checkFloatRange(settings.wordLength, format[1]);
        settings.exponentLength = static_cast<std::uint32_t>(
            wholeLength(format[1], "exponentlength", minExponentLength, maxExponentLength));
        break;
    case quantizerMode::singlePrecision:
        settings.wordLength = 32;
        settings.exponentLength = 8;
        break;
    case quantizerMode::doublePrecision:
        settings.wordLength = 64;
        settings.exponentLength = 11;
        break;
    case quantizerMode::none:
        // exponentLength keeps its default of 0, which completes the [0 0] format that validation
        // requires.
        settings.wordLength = 0;
        break;
    }
    // Still needed after the checks above: only this call notices a float format without a
    // fraction bit, such as [8 8].
    validateQuantizerSettings(settings);
    return settings;
}

void validateQuantizerSettings(const quantizerSettings& settings) {
    // The names of the enumerators also check that each holds a listed value.
    if (nameOf(roundModeNames, settings.rounding) == std::string("unknown") ||
        nameOf(overflowModeNames, settings.overflow) == std::string("unknown")) {
        throw std::invalid_argument("unknown round mode or overflow mode");
    }
    switch (settings.mode) {
    case quantizerMode::fixedPoint:
    case quantizerMode::unsignedFixedPoint:
        checkLength(settings.wordLength, "wordlength", minWordLength, maxQuantizerWordLength);
        checkLength(settings.fractionLength, "fractionlength", -maxFractionLengthMagnitude,
                    maxFractionLengthMagnitude);
        return;
    case quantizerMode::floatingPoint: {
        checkLength(settings.wordLength, "wordlength", minWordLength, maxQuantizerWordLength);
        // Same order as in makeQuantizerSettings, so both routes give the same message for a range
        // beyond a double's.
        checkFloatRange(settings.wordLength, settings.exponentLength);
        checkLength(settings.exponentLength, "exponentlength", minExponentLength,
                    maxExponentLength);
        // Widening to signed 64 bits before subtracting lets the result go negative: [4 8] gives
        // -5, where unsigned arithmetic would wrap to a huge count and pass the test. One bit is
        // taken off for the sign, so [10 8] leaves 1 and is accepted, while [9 8] leaves 0 and is
        // refused.
        const std::int64_t fractionBits =
            std::int64_t{settings.wordLength} - std::int64_t{settings.exponentLength} - 1;
        if (fractionBits < 1) {
            throw std::invalid_argument(
                "a float format [wordlength exponentlength] needs at least one fraction bit "
                "(wordlength - exponentlength - 1 >= 1); [" +
                std::to_string(settings.wordLength) + " " +
                std::to_string(settings.exponentLength) + "] leaves " +
                std::to_string(fractionBits));
        }
        return;
    }
    case quantizerMode::singlePrecision:
        requireFormat(settings, 32, 0, 8);
        return;
    case quantizerMode::doublePrecision:
        requireFormat(settings, 64, 0, 11);
        return;
    case quantizerMode::none:
        requireFormat(settings, 0, 0, 0);
        return;
    }
    // Each listed mode returns or throws inside the switch, so control arrives here only when the
    // mode holds a value outside the enumeration, for instance after a cast from an integer.
    throw std::invalid_argument("unknown quantizer mode");
}
