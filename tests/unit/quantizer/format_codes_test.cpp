#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <stdexcept>

#include "format_codes.h"

namespace {

// A GMP integer released at the end of its scope.
struct integer {
    integer() { mpz_init(value); }
    ~integer() { mpz_clear(value); }
    mpz_t value;
};

quantizerSettings settingsOf(quantizerMode mode, std::uint32_t w, std::int64_t f, std::uint32_t e) {
    quantizerSettings settings;
    settings.mode = mode;
    settings.wordLength = w;
    settings.fractionLength = f;
    settings.exponentLength = e;
    return settings;
}

std::uint64_t bitsOf(double value) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// Every code of a fixed or ufixed format names k * 2^-f, and back.
TEST(formatCodes, everyFixedPointCodeOfSmallFormats) {
    for (const bool isSigned : {true, false}) {
        for (std::uint32_t w = 1; w <= 10; ++w) {
            for (const std::int64_t f : {-3, 0, 4, 12}) {
                formatCodes codes(settingsOf(isSigned ? quantizerMode::fixedPoint
                                                      : quantizerMode::unsignedFixedPoint,
                                             w, f, 0));
                const std::int64_t low = isSigned ? -(std::int64_t{1} << (w - 1)) : 0;
                const std::int64_t high =
                    isSigned ? (std::int64_t{1} << (w - 1)) - 1 : (std::int64_t{1} << w) - 1;
                integer code;
                integer back;
                for (std::int64_t k = low - 1; k <= high + 1; ++k) {
                    mpz_set_si(code.value, k);
                    double value = 0;
                    const codeFault fault = codes.decode(code.value, value);
                    if (k < low || k > high) {
                        EXPECT_EQ(fault, codeFault::notACode) << w << " " << f << " " << k;
                        EXPECT_EQ(codes.encode(std::ldexp(double(k), int(-f)), back.value),
                                  codeFault::outOfRange);
                        continue;
                    }
                    ASSERT_EQ(fault, codeFault::none);
                    EXPECT_EQ(value, std::ldexp(double(k), int(-f))) << w << " " << f << " " << k;
                    ASSERT_EQ(codes.encode(value, back.value), codeFault::none);
                    EXPECT_EQ(mpz_get_si(back.value), k);
                }
                // Halfway between two codes is off the grid.
                EXPECT_EQ(codes.encode(std::ldexp(0.5, int(-f)), back.value), codeFault::offGrid);
            }
        }
    }
}

// Every pattern of the 16-bit float [16 5]: finite values increase with the
// pattern, each encodes to its own pattern again, and the specials are
// where the layout puts them.
TEST(formatCodes, everyPatternOfAHalfPrecisionFormat) {
    formatCodes codes(settingsOf(quantizerMode::floatingPoint, 16, 0, 5));
    integer code;
    integer back;
    double previous = -1;
    for (unsigned long pattern = 0; pattern < 0x8000; ++pattern) {
        mpz_set_ui(code.value, pattern);
        double value = 0;
        ASSERT_EQ(codes.decode(code.value, value), codeFault::none) << pattern;
        if (pattern < 0x7c00) {
            EXPECT_GT(value, previous) << pattern;
            previous = value;
        } else if (pattern == 0x7c00) {
            EXPECT_EQ(value, INFINITY);
        } else {
            EXPECT_TRUE(std::isnan(value)) << pattern;
            EXPECT_TRUE(bitsOf(value) & (std::uint64_t{1} << 51)) << "quiet";
            continue;
        }
        ASSERT_EQ(codes.encode(value, back.value), codeFault::none);
        EXPECT_EQ(mpz_get_ui(back.value), pattern);
        ASSERT_EQ(codes.encode(-value, back.value), codeFault::none);
        EXPECT_EQ(mpz_get_ui(back.value), pattern | 0x8000) << "the sign bit";
    }
    EXPECT_EQ(previous, 65504.0); // realmax
    mpz_set_ui(code.value, 1);
    double tiny = 0;
    codes.decode(code.value, tiny);
    EXPECT_EQ(tiny, std::ldexp(1.0, -24)); // the smallest subnormal
}

// Wide codes stay exact; values a double cannot hold are refused.
TEST(formatCodes, wideFormats) {
    formatCodes codes(settingsOf(quantizerMode::fixedPoint, 200, 10, 0));
    integer code;
    double value = 0;
    mpz_set_ui(code.value, 0);
    mpz_setbit(code.value, 199);
    mpz_neg(code.value, code.value);
    ASSERT_EQ(codes.decode(code.value, value), codeFault::none);
    EXPECT_EQ(value, -std::ldexp(1.0, 189));
    integer pattern;
    codes.pattern(pattern.value, code.value);
    EXPECT_EQ(mpz_sizeinbase(pattern.value, 2), 200u);
    EXPECT_EQ(mpz_popcount(pattern.value), 1u);
    mpz_set_ui(code.value, 0);
    mpz_setbit(code.value, 199);
    mpz_sub_ui(code.value, code.value, 1);
    EXPECT_EQ(codes.decode(code.value, value), codeFault::notADouble);
    EXPECT_EQ(codes.encode(std::ldexp(1.0, 189), code.value), codeFault::outOfRange);
    EXPECT_EQ(codes.encode(std::ldexp(1.0, 188), code.value), codeFault::none);
}

TEST(formatCodes, noneHasNoCodes) {
    EXPECT_THROW(formatCodes(settingsOf(quantizerMode::none, 0, 0, 0)), std::invalid_argument);
}

// Numbers: every code of wide fixed and float formats names a number and
// back, exactly, and a number that is a double has the double's code.
TEST(formatCodes, numbersOfWideFormatsRoundTrip) {
    const quantizerSettings formats[] = {settingsOf(quantizerMode::fixedPoint, 200, 190, 0),
                                         settingsOf(quantizerMode::unsignedFixedPoint, 130, 3, 0),
                                         settingsOf(quantizerMode::floatingPoint, 100, 0, 8),
                                         settingsOf(quantizerMode::doublePrecision, 64, 0, 11)};
    for (const quantizerSettings& settings : formats) {
        formatCodes codes(settings);
        integer code, back;
        gmp_randstate_t random;
        gmp_randinit_default(random);
        for (int trial = 0; trial < 200; ++trial) {
            mpz_urandomb(code.value, random, settings.wordLength);
            codes.codeOfPattern(code.value, code.value);
            number value;
            if (codes.decode(code.value, value) != codeFault::none) {
                continue; // a float NaN's payload narrows; the double tests cover it
            }
            if (value.isNaN()) {
                continue;
            }
            ASSERT_EQ(codes.encode(value, back.value), codeFault::none);
            if (value.isZero()) {
                continue; // one zero of fixed, two of float: the sign is the double's
            }
            EXPECT_EQ(mpz_cmp(code.value, back.value), 0) << settings.wordLength;
            double d = 0;
            if (codes.decode(code.value, d) == codeFault::none) {
                EXPECT_TRUE(number(d, 53, false) == value);
            }
        }
        gmp_randclear(random);
    }
}

// A number off the grid or beyond the range has no code.
TEST(formatCodes, numbersOffTheFormatAreRefused) {
    formatCodes codes(settingsOf(quantizerMode::fixedPoint, 100, 90, 0));
    integer code;
    number value(1.0, 53, false);
    value.setScaled(number::integer{3}, -91);
    EXPECT_EQ(codes.encode(value, code.value), codeFault::offGrid);
    value.setScaled(number::integer{1}, 9);
    EXPECT_EQ(codes.encode(value, code.value), codeFault::outOfRange);
    value.setScaled(number::integer{-1}, 9);
    EXPECT_EQ(codes.encode(value, code.value), codeFault::none);
}

} // namespace
