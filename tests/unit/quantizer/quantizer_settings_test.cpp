/*
 * Checks how mode names and a format vector become a quantizerSettings, and which inputs are
 * turned away. Names go through the parse and find functions and come back through the name
 * functions. Whole settings come from makeQuantizerSettings, whose refusals must match the
 * expected message word for word. Settings filled in by hand do not pass through that function, so
 * validateQuantizerSettings is tried on them separately. The tests share no state and can run in
 * any order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "quantizer_settings.h"

namespace {

TEST(quantizerSettings, namesRoundTripIgnoringCase) {
    for (const char* name : {"fixed", "ufixed", "float", "single", "double", "none"}) {
        EXPECT_STREQ(quantizerModeName(parseQuantizerMode(name)), name);
    }
    for (const char* name : {"ceil", "convergent", "fix", "floor", "nearest", "round"}) {
        EXPECT_STREQ(roundModeName(parseRoundMode(name)), name);
    }
    for (const char* name : {"saturate", "wrap"}) {
        EXPECT_STREQ(overflowModeName(parseOverflowMode(name)), name);
    }
    // Names come back in lower case above, whatever case was given here. The find functions return
    // an optional, so an unknown name such as "clip" yields an empty result instead of an
    // exception.
    EXPECT_EQ(parseQuantizerMode("UFixed"), quantizerMode::unsignedFixedPoint);
    EXPECT_EQ(findRoundMode("Convergent"), roundMode::convergent);
    EXPECT_FALSE(findOverflowMode("clip").has_value());
    EXPECT_FALSE(findQuantizerMode("").has_value());
}

TEST(quantizerSettings, formatsOfEachMode) {
    // For fixed, the format is word length, then fraction length. A word may be wider than a
    // double's 53 significant bits, and a negative fraction length makes the step larger than 1:
    // with -7 it is 2^7 = 128.
    const auto fixed = makeQuantizerSettings("fixed", "round", "wrap", {200, -7});
    EXPECT_EQ(fixed.mode, quantizerMode::fixedPoint);
    EXPECT_EQ(fixed.rounding, roundMode::round);
    EXPECT_EQ(fixed.overflow, overflowMode::wrap);
    EXPECT_EQ(fixed.wordLength, 200u);
    EXPECT_EQ(fixed.fractionLength, -7);

    // For float the second value is the exponent length, so 5 must land there and fractionLength
    // stays 0. The fraction width follows from the other two: 12 - 5 - 1 = 6 bits.
    const auto custom = makeQuantizerSettings("float", "floor", "saturate", {12, 5});
    EXPECT_EQ(custom.wordLength, 12u);
    EXPECT_EQ(custom.exponentLength, 5u);
    EXPECT_EQ(custom.fractionLength, 0);

    // Single, double and none carry their own format; the one given is ignored.
    const auto single = makeQuantizerSettings("single", "floor", "saturate", {16, 15});
    // Neither 16 nor 15 may show up in the result, which proves the given format had no effect.
    EXPECT_EQ(single.wordLength, 32u);
    EXPECT_EQ(single.exponentLength, 8u);
    const auto wide = makeQuantizerSettings("double", "floor", "saturate", {});
    EXPECT_EQ(wide.wordLength, 64u);
    EXPECT_EQ(wide.exponentLength, 11u);
    const auto none = makeQuantizerSettings("none", "floor", "saturate", {});
    EXPECT_EQ(none.wordLength, 0u);
    EXPECT_EQ(none.fractionLength, 0);
    EXPECT_EQ(none.exponentLength, 0u);

    // Limits that are still accepted.
    EXPECT_NO_THROW(makeQuantizerSettings("ufixed", "fix", "wrap", {1, 65536}));
    // The fraction length is not tied to the word length: the line above pairs its upper limit
    // with a one-bit word, this one its lower limit with the widest word.
    EXPECT_NO_THROW(makeQuantizerSettings("fixed", "fix", "wrap", {65536, -65536}));
    // The smallest float format: 4 - 2 - 1 leaves exactly the one fraction bit required.
    EXPECT_NO_THROW(makeQuantizerSettings("float", "fix", "wrap", {4, 2}));
    // 64 - 11 - 1 = 52 fraction bits, the layout of a double, so an 11-bit exponent allows no
    // wider word. With 10 exponent bits values stay below 2^512, which is why the next line may
    // use the full 65536 bits.
    EXPECT_NO_THROW(makeQuantizerSettings("float", "fix", "wrap", {64, 11}));
    EXPECT_NO_THROW(makeQuantizerSettings("float", "fix", "wrap", {65536, 10}));
}

// The whole text is compared, so a change to the wording, a limit or the way a number is printed
// must be made here too.
TEST(quantizerSettings, refusalsNameTheProblem) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct refusal {
        const char* mode;
        const char* round;
        const char* overflow;
        std::vector<double> format;
        // The expected what() text, which also labels the row if its settings are wrongly
        // accepted.
        const char* message;
    };
    // Which message appears depends on the order of the checks. Exponent lengths 1 and 11.5 get
    // the "from 2 to 11" message, but whole numbers above 11, such as 12 and 15, get the one about
    // a double's range. [65 11] gets it too, since 65 - 11 - 1 = 53 fraction bits is one more than
    // a double has.
    const refusal cases[] = {
        {"fixd",
         "floor",
         "saturate",
         {16, 15},
         "unknown mode 'fixd'; expected one of fixed, ufixed, float, single, double, none"},
        {"fixed",
         "up",
         "saturate",
         {16, 15},
         "unknown round mode 'up'; expected one of ceil, convergent, fix, floor, nearest, round"},
        {"fixed",
         "floor",
         "clip",
         {16, 15},
         "unknown overflow mode 'clip'; expected one of saturate, wrap"},
        {"fixed",
         "floor",
         "saturate",
         {16},
         "the format of a fixed quantizer must be [wordlength fractionlength], not 1 values"},
        {"float",
         "floor",
         "saturate",
         {16, 5, 1},
         "the format of a float quantizer must be [wordlength exponentlength], not 3 values"},
        {"fixed",
         "floor",
         "saturate",
         {0, 0},
         "wordlength must be a whole number from 1 to 65536, not 0"},
        {"ufixed",
         "floor",
         "saturate",
         {8.5, 0},
         "wordlength must be a whole number from 1 to 65536, not 8.5"},
        {"fixed",
         "floor",
         "saturate",
         {-3, 0},
         "wordlength must be a whole number from 1 to 65536, not -3"},
        {"fixed",
         "floor",
         "saturate",
         {65537, 0},
         "wordlength must be a whole number from 1 to 65536, not 65537"},
        {"fixed",
         "floor",
         "saturate",
         {nan, 0},
         "wordlength must be a whole number from 1 to 65536, not nan"},
        {"fixed",
         "floor",
         "saturate",
         {8, 0.25},
         "fractionlength must be a whole number from -65536 to 65536, not 0.25"},
        {"fixed",
         "floor",
         "saturate",
         {8, -1e10},
         "fractionlength must be a whole number from -65536 to 65536, not -10000000000"},
        {"fixed",
         "floor",
         "saturate",
         {8, 65537},
         "fractionlength must be a whole number from -65536 to 65536, not 65537"},
        {"fixed",
         "floor",
         "saturate",
         {8, INFINITY},
         "fractionlength must be a whole number from -65536 to 65536, not inf"},
        {"float",
         "floor",
         "saturate",
         {16, 1},
         "exponentlength must be a whole number from 2 to 11, not 1"},
        {"float",
         "floor",
         "saturate",
         {16, 11.5},
         "exponentlength must be a whole number from 2 to 11, not 11.5"},
        // Ranges beyond a double's.
        {"float",
         "floor",
         "saturate",
         {64, 12},
         "a double could not hold the range of float [64 12]: exponentlength must be at most "
         "11, and wordlength at most 64 with exponentlength 11"},
        {"float",
         "floor",
         "saturate",
         {80, 15},
         "a double could not hold the range of float [80 15]: exponentlength must be at most "
         "11, and wordlength at most 64 with exponentlength 11"},
        {"float",
         "floor",
         "saturate",
         {65, 11},
         "a double could not hold the range of float [65 11]: exponentlength must be at most "
         "11, and wordlength at most 64 with exponentlength 11"},
        {"float",
         "floor",
         "saturate",
         {8, 7},
         "a float format [wordlength exponentlength] needs at least one fraction bit "
         "(wordlength - exponentlength - 1 >= 1); [8 7] leaves 0"},
        {"float",
         "floor",
         "saturate",
         {3, 2},
         "a float format [wordlength exponentlength] needs at least one fraction bit "
         "(wordlength - exponentlength - 1 >= 1); [3 2] leaves 0"},
    };
    for (const auto& c : cases) {
        try {
            makeQuantizerSettings(c.mode, c.round, c.overflow, c.format);
            // Reached only when nothing was thrown. It records a failure without leaving the loop,
            // so the remaining rows still run.
            ADD_FAILURE() << "accepted: " << c.message;
        } catch (const std::invalid_argument& error) {
            // The std::string makes this a comparison of text; two char pointers would be compared
            // by address.
            EXPECT_EQ(std::string(error.what()), c.message);
        }
    }
}

TEST(quantizerSettings, handMadeSettingsAreChecked) {
    quantizerSettings settings; // fixed [16 15]
    EXPECT_NO_THROW(validateQuantizerSettings(settings));
    settings.wordLength = 0;
    EXPECT_THROW(validateQuantizerSettings(settings), std::invalid_argument);

    // Starts from the defaults again, so that the zero word length cannot cause the next refusal.
    settings = quantizerSettings{};
    settings.mode = quantizerMode::singlePrecision;
    // The check does not fill in the lengths a mode implies: single with the default 16-bit word
    // is refused until the caller sets 32 and 8.
    EXPECT_THROW(validateQuantizerSettings(settings), std::invalid_argument);
    settings.wordLength = 32;
    settings.fractionLength = 0;
    settings.exponentLength = 8;
    EXPECT_NO_THROW(validateQuantizerSettings(settings));

    settings.mode = quantizerMode::floatingPoint;
    settings.wordLength = 80;
    settings.exponentLength = 15;
    EXPECT_THROW(validateQuantizerSettings(settings), std::invalid_argument);

    // A cast can leave the enum holding a number that names no mode, and that must be refused as
    // well.
    settings.mode = static_cast<quantizerMode>(17);
    EXPECT_THROW(validateQuantizerSettings(settings), std::invalid_argument);
}

} // namespace
