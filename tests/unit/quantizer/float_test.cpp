// The float modes: small formats against a reference that lists every value
// the format holds; single and double against the hardware's conversions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "exact_values.h"
#include "format_quantizer.h"

namespace {

const roundMode allRoundModes[] = {roundMode::ceil,  roundMode::convergent, roundMode::fix,
                                   roundMode::floor, roundMode::nearest,    roundMode::round};

quantizerSettings floatSettings(std::uint32_t wordLength, std::uint32_t exponentLength,
                                roundMode rounding, overflowMode overflow = overflowMode::wrap) {
    quantizerSettings settings;
    settings.mode = quantizerMode::floatingPoint;
    settings.rounding = rounding;
    settings.overflow = overflow;
    settings.wordLength = wordLength;
    settings.fractionLength = 0;
    settings.exponentLength = exponentLength;
    return settings;
}

number fromLongDouble(long double value) {
    number n;
    mpfr_set_prec(n.mpfr(), 64);
    mpfr_set_ld(n.mpfr(), value, MPFR_RNDN);
    n.normalize();
    return n;
}

// Every nonnegative value of a small format, in order, then 2^(emax+1):
// what rounding with an unbounded exponent reaches just beyond realmax.
// A value's significand is even exactly when its index is.
std::vector<double> formatValues(int fractionBits, int exponentLength) {
    const int emax = (1 << (exponentLength - 1)) - 1;
    const int emin = 1 - emax;
    std::vector<double> values;
    for (int k = 0; k < (2 << fractionBits); ++k) { // subnormals and the lowest binade
        values.push_back(std::ldexp(k, emin - fractionBits));
    }
    for (int e = emin + 1; e <= emax; ++e) {
        for (int k = 1 << fractionBits; k < (2 << fractionBits); ++k) {
            values.push_back(std::ldexp(k, e - fractionBits));
        }
    }
    values.push_back(std::ldexp(1.0, emax + 1));
    return values;
}

struct referenceResult {
    double value;
    bool overflow;
};

// The rounding of x under mode with an unbounded exponent, from the list of
// values; beyond realmax, what IEEE 754 (7.4) overflows to: +-realmax for
// rounding toward zero and for the directed mode pointing away from x's
// infinity, +-Inf otherwise; with saturate, +-realmax always.
referenceResult referenceRound(const std::vector<double>& values, double x, roundMode mode,
                               overflowMode overflow) {
    const double magnitude = std::fabs(x);
    const double beyond = values.back();
    const double realmax = values[values.size() - 2];
    const bool negative = x < 0;
    double result;
    if (magnitude >= beyond) {
        result = beyond;
    } else {
        const std::size_t above =
            std::lower_bound(values.begin(), values.end(), magnitude) - values.begin();
        if (values[above] == magnitude) {
            result = magnitude;
        } else {
            const double lo = values[above - 1];
            const double hi = values[above];
            // Rounding of the magnitude: toward zero, away from zero, nearest.
            const bool awayFromZero = [&] {
                switch (mode) {
                case roundMode::fix:
                    return false;
                case roundMode::ceil:
                    return !negative;
                case roundMode::floor:
                    return negative;
                default:
                    break;
                }
                const double toLo = magnitude - lo;
                const double toHi = hi - magnitude;
                if (toLo != toHi) {
                    return toHi < toLo;
                }
                if (mode == roundMode::convergent) {
                    return above % 2 == 0;
                }
                if (mode == roundMode::nearest) {
                    return !negative;
                }
                return true; // round: ties away from zero
            }();
            result = awayFromZero ? hi : lo;
        }
    }
    const bool overflowed = result == beyond;
    if (overflowed) {
        const bool towardZero = mode == roundMode::fix || (mode == roundMode::floor && !negative) ||
                                (mode == roundMode::ceil && negative);
        result = overflow == overflowMode::saturate || towardZero
                     ? realmax
                     : std::numeric_limits<double>::infinity();
    }
    return {std::copysign(result, x), overflowed};
}

// Significands of m + 3 bits across every binade from well below the
// subnormals to well above realmax, both signs.
std::vector<double> floatInputs(int fractionBits, int exponentLength) {
    const int emax = (1 << (exponentLength - 1)) - 1;
    const int emin = 1 - emax;
    std::vector<double> inputs;
    for (int e = emin - fractionBits - 3; e <= emax + 2; ++e) {
        for (int i = 0; i < (8 << fractionBits); ++i) {
            const double x = std::ldexp(1.0 + std::ldexp(i, -(fractionBits + 3)), e);
            inputs.push_back(x);
            inputs.push_back(-x);
        }
    }
    return inputs;
}

TEST(floatFormat, smallFormatsMatchListOfValues) {
    const struct { std::uint32_t w, e; } formats[] = {{8, 3}, {6, 2}, {4, 2}, {9, 5}, {10, 3}};
    for (const auto& format : formats) {
        const int fractionBits = static_cast<int>(format.w - format.e - 1);
        const std::vector<double> values = formatValues(fractionBits, static_cast<int>(format.e));
        const std::vector<double> inputs = floatInputs(fractionBits, static_cast<int>(format.e));
        for (const overflowMode overflow : {overflowMode::wrap, overflowMode::saturate}) {
            for (const roundMode rounding : allRoundModes) {
                formatQuantizer q(floatSettings(format.w, format.e, rounding, overflow));
                std::uint32_t overflows = 0;
                std::uint64_t underflows = 0;
                for (const double x : inputs) {
                    const referenceResult expected = referenceRound(values, x, rounding, overflow);
                    overflows += expected.overflow;
                    underflows += expected.value == 0;
                    number value = fromDouble(x);
                    q.quantize(value);
                    ASSERT_TRUE(identical(value, fromDouble(expected.value)))
                        << "float [" << format.w << " " << format.e << "] "
                        << roundModeName(rounding) << " " << overflowModeName(overflow) << ": "
                        << shown(fromDouble(x)) << " gave " << shown(value) << ", expected "
                        << shown(fromDouble(expected.value));
                    ASSERT_TRUE(isNormalized(value)) << shown(fromDouble(x));
                }
                EXPECT_EQ(q.overflowCount(), overflows);
                EXPECT_EQ(q.underflowCount(), underflows);
            }
        }
    }
}

TEST(floatFormat, specialValuesStay) {
    const double inf = std::numeric_limits<double>::infinity();
    for (const roundMode rounding : allRoundModes) {
        formatQuantizer q(floatSettings(8, 3, rounding));
        for (const double x : {0.0, -0.0, inf, -inf, std::nan("")}) {
            number value = fromDouble(x);
            q.quantize(value);
            EXPECT_TRUE(identical(value, fromDouble(x))) << shown(value);
        }
        EXPECT_EQ(q.overflowCount(), 0u);
        EXPECT_EQ(q.underflowCount(), 0u);
        EXPECT_EQ(q.operationCount(), 5u);
    }
}

// Values of up to 64 significant bits: x87 long doubles, converted by the
// hardware in the current rounding mode.
std::vector<long double> doubleInputs() {
    std::mt19937_64 random(7);
    std::vector<long double> inputs;
    for (int i = 0; i < 20000; ++i) {
        const std::uint64_t significand = random() | (std::uint64_t{1} << 63);
        const int exponent = -1150 + static_cast<int>(random() % 2180); // subnormal to overflow
        long double x = std::ldexp(static_cast<long double>(significand), exponent - 63);
        if (i % 4 == 1) {
            // An exact tie between two doubles (or subnormals).
            const double d = static_cast<double>(x);
            const double next = std::nextafter(d, INFINITY);
            if (std::isfinite(next)) {
                x = d + (static_cast<long double>(next) - d) / 2;
            }
        }
        inputs.push_back(i % 2 ? -x : x);
    }
    return inputs;
}

struct hardwareMode {
    roundMode rounding;
    int environment;
};
const hardwareMode hardwareModes[] = {{roundMode::convergent, FE_TONEAREST},
                                      {roundMode::fix, FE_TOWARDZERO},
                                      {roundMode::ceil, FE_UPWARD},
                                      {roundMode::floor, FE_DOWNWARD}};

template <typename Narrow, typename Wide> Narrow convertIn(int environment, Wide x) {
    volatile Wide in = x;
    std::fesetround(environment);
    volatile Narrow out = static_cast<Narrow>(in);
    std::fesetround(FE_TONEAREST);
    return out;
}

// Quantizes each input, made a number by fromWide, to the format in every
// hardware rounding mode and checks it against the hardware's conversion to
// Narrow; stops at the first mismatch.
template <typename Narrow, typename Wide>
void expectHardwareConversion(const char* format, const std::vector<Wide>& inputs,
                              number (*fromWide)(Wide)) {
    quantizerSettings settings = makeQuantizerSettings(format, "floor", "wrap", {});
    for (const hardwareMode& mode : hardwareModes) {
        settings.rounding = mode.rounding;
        formatQuantizer q(settings);
        for (const Wide x : inputs) {
            number value = fromWide(x);
            q.quantize(value);
            const double expected = convertIn<Narrow>(mode.environment, x);
            ASSERT_TRUE(identical(value, fromDouble(expected)))
                << roundModeName(mode.rounding) << ": " << shown(fromWide(x)) << " gave "
                << shown(value) << ", expected " << shown(fromDouble(expected));
        }
    }
}

TEST(floatFormat, doubleEqualsHardwareConversion) {
    expectHardwareConversion<double>("double", doubleInputs(), fromLongDouble);
}

TEST(floatFormat, singleEqualsHardwareConversion) {
    std::mt19937_64 random(11);
    std::vector<double> inputs;
    for (int i = 0; i < 20000; ++i) {
        const double significand = 1.0 + std::ldexp(static_cast<double>(random() >> 12), -52);
        const int exponent = -160 + static_cast<int>(random() % 300);
        double x = std::ldexp(significand, exponent);
        if (i % 4 == 1) {
            const float f = static_cast<float>(x);
            const float next = std::nextafter(f, INFINITY);
            if (std::isfinite(next)) {
                x = f + (static_cast<double>(next) - f) / 2;
            }
        }
        inputs.push_back(i % 2 ? -x : x);
    }
    expectHardwareConversion<float>("single", inputs, fromDouble);
}

} // namespace
// Formats too wide to list, and those at the edge of the int64 path (61 and
// 62 fraction bits), against MPFR's own IEEE-style rounding: a set in a
// narrowed exponent range followed by mpfr_subnormalize.
number mpfrReference(const number& x, int fractionBits, int exponentLength, mpfr_rnd_t rnd) {
    const long bias = (1L << (exponentLength - 1)) - 1;
    mpfr_t y;
    mpfr_init2(y, fractionBits + 1);
    int ternary = mpfr_set(y, x.mpfr(), rnd);
    // MPFR takes inputs only within the current exponent range: narrow it
    // after the first rounding; the ternary value prevents double rounding.
    const mpfr_exp_t savedMin = mpfr_get_emin();
    const mpfr_exp_t savedMax = mpfr_get_emax();
    mpfr_set_emin(1 - bias - fractionBits + 1); // the smallest subnormal is 0.5 * 2^emin
    mpfr_set_emax(bias + 1);
    ternary = mpfr_check_range(y, ternary, rnd);
    mpfr_subnormalize(y, ternary, rnd);
    mpfr_set_emin(savedMin);
    mpfr_set_emax(savedMax);
    number result;
    mpfr_set_prec(result.mpfr(), fractionBits + 1);
    mpfr_set(result.mpfr(), y, MPFR_RNDN);
    result.normalize();
    mpfr_clear(y);
    return result;
}

TEST(floatFormat, wideFormatsMatchMpfr) {
    const struct { std::uint32_t w, e; } formats[] = {{128, 10}, {72, 10}, {72, 9}, {200, 7}};
    const struct {
        roundMode rounding;
        mpfr_rnd_t rnd;
    } modes[] = {{roundMode::convergent, MPFR_RNDN},
                 {roundMode::fix, MPFR_RNDZ},
                 {roundMode::ceil, MPFR_RNDU},
                 {roundMode::floor, MPFR_RNDD}};
    std::mt19937_64 random(3);
    for (const auto& format : formats) {
        const int fractionBits = static_cast<int>(format.w - format.e - 1);
        const long emax = (1L << (format.e - 1)) - 1;
        const long emin = 1 - emax;
        std::vector<number> inputs;
        for (int i = 0; i < 3000; ++i) {
            // 20 to 250 significant bits, from below the subnormals to above realmax.
            const int bits = 20 + static_cast<int>(random() % 231);
            number x = scaled(static_cast<int128>(random() >> 1), 0);
            while (static_cast<int>(mpfr_get_prec(x.mpfr())) < bits) {
                x = x * scaled(1, 62) + scaled(static_cast<int128>(random() >> 2), 0);
            }
            const long span = emax - emin + fractionBits + 8;
            const long exponent = emin - fractionBits - 4 + static_cast<long>(random() % span);
            mpfr_mul_2si(x.mpfr(), x.mpfr(), exponent - mpfr_get_exp(x.mpfr()), MPFR_RNDN);
            if (i % 3 == 1) { // a tie: a value of the format plus half its last place
                x = mpfrReference(x, fractionBits, static_cast<int>(format.e), MPFR_RNDZ);
                const long top = std::max<long>(mpfr_get_exp(x.mpfr()) - 1, emin);
                x = x + scaled(1, top - fractionBits - 1);
            }
            inputs.push_back(i % 2 ? -x : x);
        }
        for (const auto& mode : modes) {
            formatQuantizer q(floatSettings(format.w, format.e, mode.rounding));
            for (const number& x : inputs) {
                number value = x;
                q.quantize(value);
                const number expected =
                    mpfrReference(x, fractionBits, static_cast<int>(format.e), mode.rnd);
                ASSERT_TRUE(identical(value, expected))
                    << "float [" << format.w << " " << format.e << "] "
                    << roundModeName(mode.rounding) << ": " << shown(x) << " gave " << shown(value)
                    << ", expected " << shown(expected);
                ASSERT_TRUE(isNormalized(value)) << shown(x);
            }
        }
    }
}
