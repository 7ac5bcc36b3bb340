// The object around the roundings: what each mode reports, the counts, the
// non-finite inputs of fixed point, the unit variant and the mode "none".
#include <gtest/gtest.h>

#include <malloc.h>

#include <cmath>
#include <limits>
#include <random>

#include "exact_values.h"
#include "format_quantizer.h"

namespace {

const double inf = std::numeric_limits<double>::infinity();

formatQuantizer make(const char* mode, const char* rounding, const char* overflow,
                     std::vector<double> format, bool unit = false) {
    return formatQuantizer(makeQuantizerSettings(mode, rounding, overflow, format), unit);
}

TEST(formatQuantizer, accessorsOfEachMode) {
    struct row {
        const char* mode;
        std::vector<double> format;
        std::uint32_t wordLength;
        std::int64_t fractionLength;
        std::uint32_t exponentLength;
        number eps, lowest, highest, realmin;
    };
    const row rows[] = {
        {"fixed",
         {16, 15},
         16,
         15,
         0,
         scaled(1, -15),
         scaled(-1, 0),
         scaled(32767, -15),
         scaled(1, -15)},
        {"fixed", {8, -3}, 8, -3, 0, scaled(8, 0), scaled(-128, 3), scaled(127, 3), scaled(8, 0)},
        {"ufixed",
         {8, 10},
         8,
         10,
         0,
         scaled(1, -10),
         scaled(0, 0),
         scaled(255, -10),
         scaled(1, -10)},
        {"ufixed",
         {100, 0},
         100,
         0,
         0,
         scaled(1, 0),
         scaled(0, 0),
         scaled(1, 100) - scaled(1, 0),
         scaled(1, 0)},
        {"float", {8, 3}, 8, 4, 3, scaled(1, -4), scaled(-31, -1), scaled(31, -1), scaled(1, -2)},
        {"single",
         {},
         32,
         23,
         8,
         fromDouble(std::ldexp(1, -23)),
         fromDouble(-std::numeric_limits<float>::max()),
         fromDouble(std::numeric_limits<float>::max()),
         fromDouble(std::numeric_limits<float>::min())},
        {"double",
         {},
         64,
         52,
         11,
         fromDouble(std::numeric_limits<double>::epsilon()),
         fromDouble(-std::numeric_limits<double>::max()),
         fromDouble(std::numeric_limits<double>::max()),
         fromDouble(std::numeric_limits<double>::min())},
        {"none", {}, 0, 0, 0, scaled(0, 0), fromDouble(-inf), fromDouble(inf), scaled(0, 0)},
    };
    for (const row& r : rows) {
        const formatQuantizer q = make(r.mode, "floor", "saturate", r.format);
        EXPECT_STREQ(q.modeName(), r.mode);
        EXPECT_STREQ(q.roundModeName(), "floor");
        EXPECT_STREQ(q.overflowModeName(), "saturate");
        EXPECT_EQ(q.wordLength, r.wordLength) << r.mode;
        EXPECT_EQ(q.fractionLength(), r.fractionLength) << r.mode;
        EXPECT_EQ(q.exponentLength(), r.exponentLength) << r.mode;
        EXPECT_TRUE(identical(q.eps, r.eps)) << r.mode << " " << shown(q.eps);
        EXPECT_TRUE(identical(q.lowest(), r.lowest)) << r.mode << " " << shown(q.lowest());
        EXPECT_TRUE(identical(q.highest(), r.highest)) << r.mode << " " << shown(q.highest());
        EXPECT_TRUE(identical(q.realmax(), r.highest)) << r.mode;
        EXPECT_TRUE(identical(q.realmin(), r.realmin)) << r.mode << " " << shown(q.realmin());
        EXPECT_EQ(q.eventCount, 0);
    }
}

// Fixed point has one zero; NaN and the infinities are overflows that land
// on 0 and the range's ends, whatever the overflow mode.
TEST(formatQuantizer, fixedPointNonFiniteAndZeros) {
    for (const char* overflow : {"saturate", "wrap"}) {
        formatQuantizer q = make("fixed", "round", overflow, {8, 4});
        formatQuantizer u = make("ufixed", "round", overflow, {8, 4});
        const struct {
            formatQuantizer& q;
            double in;
            number out;
        } cases[] = {
            {q, std::nan(""), scaled(0, 0)}, {q, inf, scaled(127, -4)},
            {q, -inf, scaled(-128, -4)},     {q, -0.0, scaled(0, 0)},
            {q, -0.01, scaled(0, 0)},        {u, std::nan(""), scaled(0, 0)},
            {u, inf, scaled(255, -4)},       {u, -inf, scaled(0, 0)},
            {u, -0.0, scaled(0, 0)},
        };
        for (const auto& c : cases) {
            number value = fromDouble(c.in);
            c.q.quantize(value);
            EXPECT_TRUE(identical(value, c.out))
                << overflow << ": " << c.in << " gave " << shown(value);
        }
        EXPECT_EQ(q.overflowCount(), 3u);
        EXPECT_EQ(q.underflowCount(), 1u); // -0.01; a zero input is no underflow
        EXPECT_EQ(q.operationCount(), 5u);
        EXPECT_EQ(u.overflowCount(), 3u);
        EXPECT_EQ(u.underflowCount(), 0u);
    }
}

TEST(formatQuantizer, countsAndReset) {
    formatQuantizer q = make("fixed", "floor", "saturate", {4, 2}); // [-2, 1.75] step 0.25
    // in range, overflow above, overflow below, underflow, negative step
    for (const double x : {0.5, 3.0, -2.25, 0.125, -0.125, 0.0}) {
        number value = fromDouble(x);
        q.quantize(value);
    }
    EXPECT_EQ(q.operationCount(), 6u);
    EXPECT_EQ(q.overflowCount(), 2u);
    EXPECT_EQ(q.eventCount, 2);
    EXPECT_EQ(q.underflowCount(), 1u);
    q.reset();
    EXPECT_EQ(q.operationCount(), 0u);
    EXPECT_EQ(q.overflowCount(), 0u);
    EXPECT_EQ(q.underflowCount(), 0u);

    // The overflow count wraps through the signed 32-bit eventCount.
    q.eventCount = std::numeric_limits<std::int32_t>::max();
    number value = fromDouble(5);
    q.quantize(value);
    EXPECT_EQ(q.eventCount, std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(q.overflowCount(), 0x80000000u);
    q.eventCount = -1;
    value = fromDouble(5);
    q.quantize(value);
    EXPECT_EQ(q.eventCount, 0);
}

// The unit variant: strictly within eps of 1 becomes exactly 1, an operation
// only; at eps or beyond it quantizes as usual.
TEST(formatQuantizer, unitVariant) {
    const struct {
        const char* mode;
        std::vector<double> format;
        number in;
        number out;
        std::uint32_t overflows;
    } cases[] = {
        {"fixed", {16, 15}, scaled(1, 0), scaled(1, 0), 0},
        {"fixed", {16, 15}, scaled(65535, -16), scaled(1, 0), 0},       // 1 - eps/2
        {"fixed", {16, 15}, scaled(65537, -16), scaled(1, 0), 0},       // 1 + eps/2
        {"fixed", {16, 15}, scaled(32767, -15), scaled(32767, -15), 0}, // 1 - eps
        {"fixed", {16, 15}, scaled(32769, -15), scaled(32767, -15), 1}, // 1 + eps
        {"fixed", {8, -2}, scaled(-2, 0), scaled(1, 0), 0},             // eps = 4
        {"fixed", {8, -2}, scaled(5, 0), scaled(4, 0), 0},
        {"float", {8, 3}, scaled(33, -5), scaled(1, 0), 0}, // eps = 1/16
        {"float", {8, 3}, scaled(17, -4), scaled(17, -4), 0},
        {"none", {}, scaled(1, 0) + scaled(1, -300), scaled(1, 0), 0}, // eps 0: rounds as none
    };
    for (const auto& c : cases) {
        formatQuantizer q = make(c.mode, "floor", "saturate", c.format, true);
        EXPECT_TRUE(q.isUnitVariant());
        number value = c.in;
        q.quantize(value);
        EXPECT_TRUE(identical(value, c.out)) << shown(c.in) << " gave " << shown(value);
        EXPECT_EQ(q.overflowCount(), c.overflows) << shown(c.in);
        EXPECT_EQ(q.underflowCount(), 0u);
        EXPECT_EQ(q.operationCount(), 1u);
    }
    formatQuantizer plain = make("fixed", "floor", "saturate", {16, 15});
    number one = scaled(1, 0);
    plain.quantize(one);
    EXPECT_TRUE(identical(one, scaled(32767, -15)));
    EXPECT_EQ(plain.overflowCount(), 1u);
}

// "none" keeps at most max(2p + 64, 128) significant bits, p the default
// precision at the time of the call, rounded to nearest, ties to even.
TEST(formatQuantizer, noneBoundsTheWidth) {
    const unsigned long saved = number::getDefaultPrecision();
    const bool savedFlag = number::getDefaultForceMultiplePrecision();
    formatQuantizer q = make("none", "floor", "saturate", {});
    const struct {
        unsigned long precision;
        int keptBits;
    } cases[] = {{53, 170}, {10, 128}, {100, 264}};
    for (const auto& c : cases) {
        number::setDefaultPrecision(c.precision, false);
        const long lowest = -(c.keptBits - 1); // the last bit kept below 1
        const struct {
            number in, out;
        } values[] = {
            {scaled(1, 0) + scaled(1, lowest), scaled(1, 0) + scaled(1, lowest)},
            {scaled(1, 0) + scaled(1, lowest - 1), scaled(1, 0)}, // tie, to even
            {scaled(1, 0) + scaled(3, lowest - 1), scaled(1, 0) + scaled(2, lowest)}, // tie up
            {-(scaled(1, 0) + scaled(3, lowest - 2)), -(scaled(1, 0) + scaled(1, lowest))},
            {fromDouble(-0.0), fromDouble(-0.0)},
            {fromDouble(std::nan("")), fromDouble(std::nan(""))},
            {fromDouble(-inf), fromDouble(-inf)},
        };
        for (const auto& v : values) {
            number value = v.in;
            q.quantize(value);
            EXPECT_TRUE(identical(value, v.out))
                << c.precision << ": " << shown(v.in) << " gave " << shown(value);
        }
    }
    EXPECT_EQ(q.overflowCount(), 0u);
    EXPECT_EQ(q.underflowCount(), 0u);
    EXPECT_EQ(q.operationCount(), 21u);
    number::setDefaultPrecision(saved, savedFlag);
}

// The range log holds the smallest and the largest value presented, exactly,
// after every call: values far inside, just inside and just outside the
// extremes (closer than one step of the format, and closer than the log's
// coarse order can tell), zeros of both signs, values of 127 bits and wider,
// and at the end NaN (never logged) and the infinities.
TEST(formatQuantizer, rangeLogHoldsTheExtremesPresented) {
    const struct {
        const char* mode;
        std::vector<double> format;
        bool unit;
    } kinds[] = {{"fixed", {16, 15}, false}, {"fixed", {8, 4}, false}, {"ufixed", {12, -3}, false},
                 {"float", {24, 8}, false},  {"none", {}, false},      {"fixed", {16, 14}, true},
                 {"fixed", {100, 90}, false}, {"fixed", {200, 196}, false}};
    std::mt19937_64 random(17);
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.mode);
        formatQuantizer q = make(kind.mode, "round", "saturate", kind.format, kind.unit);
        number smallest = fromDouble(inf);
        number largest = fromDouble(-inf);
        auto present = [&](const number& x) {
            number value = x;
            q.quantize(value);
            if (x < smallest) {
                smallest = x;
            }
            if (largest < x) {
                largest = x;
            }
            ASSERT_TRUE(identical(q.smallestLogged(), smallest))
                << "after " << shown(x) << ": " << shown(q.smallestLogged());
            ASSERT_TRUE(identical(q.largestLogged(), largest))
                << "after " << shown(x) << ": " << shown(q.largestLogged());
        };
        present(fromDouble(0.3));
        present(fromDouble(0.1)); // below a log of one value
        present(fromDouble(0.7));
        for (int i = 0; i < 3000; ++i) {
            const double u = std::ldexp(static_cast<double>(random() >> 11), -53); // [0, 1)
            const number nearby = scaled(static_cast<int128>(random() % 7) - 3,
                                         -static_cast<long>(random() % 60) - 2);
            switch (random() % 6) {
            case 0:
                present(fromDouble(4 * u - 2));
                break;
            case 1:
                present(smallest + nearby);
                break;
            case 2:
                present(largest + nearby);
                break;
            case 3:
                present(fromDouble(random() % 2 ? 0.0 : -0.0));
                break;
            case 4: // 100 to 127 bits
                present(scaled(
                    static_cast<int128>(((static_cast<uint128>(random()) << 64) | random()) >>
                                        (1 + random() % 28)) *
                        (random() % 2 ? 1 : -1),
                    -126));
                break;
            default: // wider than the inline form
                present(fromDouble(4 * u - 2) + scaled(1, -300));
                break;
            }
        }
        present(fromDouble(std::nan("")));
        present(fromDouble(-inf));
        present(fromDouble(inf));
        q.reset();
        EXPECT_TRUE(identical(q.smallestLogged(), fromDouble(inf)));
        EXPECT_TRUE(identical(q.largestLogged(), fromDouble(-inf)));
    }
}

std::size_t allocatedBytes() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd; // small blocks and mapped ones
}

// A value far wider than any word (here 2^20 significant bits) leaves the
// roundings' scratch large; releaseScratch gives it back. Both the fixed
// and the float roundings, on their wide paths.
TEST(formatQuantizer, releasesScratchLeftByWideValues) {
    number wide;
    mpfr_set_prec(wide.mpfr(), 1 << 20);
    mpfr_set_ui(wide.mpfr(), 1, MPFR_RNDN);
    mpfr_nextabove(wide.mpfr()); // 1 + 2^-(2^20 - 1)
    // For fixed point, 2^6000 + wide: beyond the range, where the rounding
    // goes through its scratch integers (a value in range is rounded in
    // place), and wrapped back to about 1.
    number beyondRange;
    mpfr_set_prec(beyondRange.mpfr(), (1 << 20) + 6001);
    mpfr_set_ui_2exp(beyondRange.mpfr(), 1, 6000, MPFR_RNDN);
    mpfr_add(beyondRange.mpfr(), beyondRange.mpfr(), wide.mpfr(), MPFR_RNDN); // exact
    for (const auto& settings : {makeQuantizerSettings("fixed", "round", "wrap", {65536, 60000}),
                                 makeQuantizerSettings("float", "round", "wrap", {65536, 10})}) {
        formatQuantizer q(settings);
        const number& wideValue = settings.mode == quantizerMode::fixedPoint ? beyondRange : wide;
        number value = wideValue;
        q.quantize(value);
        const std::size_t before = allocatedBytes();
        q.releaseScratch();
        const std::size_t after = allocatedBytes();
        EXPECT_GT(before, after + (1 << 16)) << settings.wordLength; // most of the 128 KiB back
        value = wideValue;
        q.quantize(value); // and the scratch serves again
        EXPECT_TRUE(mpfr_regular_p(value.mpfr()));
    }
}

TEST(formatQuantizer, refusesInvalidSettings) {
    quantizerSettings settings;
    settings.wordLength = 0;
    EXPECT_THROW(formatQuantizer{settings}, std::invalid_argument);
}

} // namespace
