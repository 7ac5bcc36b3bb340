// The float loop's roles against formatQuantizer: each presents values (a
// double, a sum, a product, a quotient of two doubles) to a role and the
// same values, made exactly as numbers, to a formatQuantizer of the same
// settings; every result, every count and the range log must agree. The
// values are drawn around each format's subnormals, realmax, ties and
// steps, among zeros of both signs, infinities and NaN, for every round and
// overflow mode of float formats of 1 to 52 fraction bits, single, double,
// and fixed and ufixed formats of 1 to 53 bits.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>

#include "float_role.h"
#include "format_quantizer.h"

namespace {

// randomSettings picks from this array with an index from 0 to 5, so a change in its length needs
// that bound changed as well.
const roundMode roundModes[] = {roundMode::ceil,  roundMode::convergent, roundMode::fix,
                                roundMode::floor, roundMode::nearest,    roundMode::round};

// The source of randomness, started from an explicit seed so that a failing run can be repeated
// with the same standard library.
struct draw {
    std::mt19937_64 random;
    explicit draw(uint64_t seed) : random(seed) {}
    // Both ends are included, and low must not exceed high.
    int64_t between(int64_t low, int64_t high) {
        return std::uniform_int_distribution<int64_t>(low, high)(random);
    }
    bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(random) < p; }
};

// Of ten equally likely kinds, six are custom float formats and one each is single, double, fixed
// and ufixed, so most draws go to the formats with the most varied shapes.
quantizerSettings randomSettings(draw& d) {
    quantizerSettings s;
    s.rounding = roundModes[d.between(0, 5)];
    s.overflow = d.chance(0.5) ? overflowMode::wrap : overflowMode::saturate;
    const int64_t kind = d.between(0, 9);
    if (kind <= 5) {
        s.mode = quantizerMode::floatingPoint;
        s.exponentLength = static_cast<uint32_t>(d.between(2, 11));
        const int64_t widest = s.exponentLength == 11 ? 52 : 52;
        const int64_t m = d.chance(0.3) ? d.between(40, widest) : d.between(1, 30);
        // The word holds a sign bit, the exponent and m fraction bits; m = 52 with 11 exponent
        // bits gives 64, the layout of a double.
        s.wordLength = static_cast<uint32_t>(m + s.exponentLength + 1);
        s.fractionLength = 0;
    } else if (kind == 6) {
        s.mode = quantizerMode::singlePrecision;
        s.wordLength = 32;
        s.exponentLength = 8;
        s.fractionLength = 0;
    } else if (kind == 7) {
        s.mode = quantizerMode::doublePrecision;
        s.wordLength = 64;
        s.exponentLength = 11;
        s.fractionLength = 0;
    } else {
        s.mode = kind == 8 ? quantizerMode::fixedPoint : quantizerMode::unsignedFixedPoint;
        s.wordLength = static_cast<uint32_t>(d.between(1, 53));
        // One draw in five reaches far out: a fraction length of 1070 puts the step at 2^-1070,
        // among the subnormal doubles.
        s.fractionLength = d.chance(0.2) ? d.between(-60, 1070) : d.between(-4, 60);
        s.exponentLength = 0;
    }
    return s;
}

// The second number in the brackets is the exponent length for float modes and the fraction length
// for the others, so a failure message is enough to rebuild the format.
std::string describe(const quantizerSettings& s) {
    return std::string(quantizerModeName(s.mode)) + " [" + std::to_string(s.wordLength) + " " +
           std::to_string(isFloatMode(s.mode) ? int64_t{s.exponentLength} : s.fractionLength) +
           "] " + roundModeName(s.rounding) + " " + overflowModeName(s.overflow);
}

// Values around the format: few-bit or full significands at exponents from
// below its finest step to above its range, and the special values.
double randomValue(draw& d, const quantizerSettings& s) {
    double low;
    double high;
    if (isFloatMode(s.mode)) {
        // For a 16-bit word with 5 exponent bits emax is 15 and m is 10. The finest step is 2^-24,
        // so exponents run from -28, where values vanish against it, to 18, beyond a realmax just
        // under 2^16.
        const int64_t emax = (int64_t{1} << (s.exponentLength - 1)) - 1;
        const int64_t m = int64_t{s.wordLength} - s.exponentLength - 1;
        low = static_cast<double>(1 - emax - m - 4);
        high = static_cast<double>(emax + 3);
    } else {
        // For [16 14] this gives -18 to 5, around a step of 2^-14 and a signed range that ends at
        // 2.
        low = static_cast<double>(-s.fractionLength - 4);
        high = static_cast<double>(int64_t{s.wordLength} - s.fractionLength + 3);
    }
    // Drawn before the switch so that zeros, infinities and the extreme doubles come with both
    // signs too.
    const double sign = d.chance(0.5) ? -1.0 : 1.0;
    switch (d.between(0, 40)) {
    case 0:
        return sign * 0.0;
    case 1:
        return sign * std::numeric_limits<double>::infinity();
    case 2:
        return std::numeric_limits<double>::quiet_NaN();
    case 3:
        return sign * std::numeric_limits<double>::max();
    case 4:
        return sign * std::numeric_limits<double>::denorm_min();
    default:
        break;
    }
    // Short significands often land exactly on a step or a tie, which full 53-bit ones seldom do.
    const int bits = d.chance(0.5) ? static_cast<int>(d.between(1, 4)) : 53;
    // Setting the top bit gives k exactly the chosen number of bits; with bits = 1 the mask is 0
    // and k is 1.
    const uint64_t k =
        (uint64_t{1} << (bits - 1)) | (d.random() & ((uint64_t{1} << (bits - 1)) - 1));
    // The bounds are cut to the exponents a double can have, since the double format alone would
    // ask for -1078 to 1026.
    const int64_t e = d.between(static_cast<int64_t>(std::max(low, -1074.0)),
                                static_cast<int64_t>(std::min(high, 1023.0)));
    // Puts the leading bit at 2^e: k = 5 has 3 bits, so e = 0 gives 5 * 2^-2 = 1.25.
    return sign * std::ldexp(static_cast<double>(k), static_cast<int>(e - bits + 1));
}

// A second operand near the first: a few steps of the first's lowest bits
// away, or a value of its own.
double nearValue(draw& d, const quantizerSettings& s, double a) {
    // Infinity, NaN and zero have no exponent to place a neighbour by, so they get an independent
    // partner.
    if (!std::isfinite(a) || a == 0.0 || d.chance(0.4)) {
        return randomValue(d, s);
    }
    int exponent = 0;
    std::frexp(a, &exponent);
    const int shift = static_cast<int>(d.between(1, 60));
    // frexp puts a below 2^exponent, so shift sets how far b lies under a. For a = 1 the exponent
    // is 1, and a shift of 54 makes b a multiple of 2^-53, half the spacing of doubles above 1.
    // The factor may be 0, giving a zero operand.
    const double b = std::ldexp(static_cast<double>(d.between(-3, 3)), exponent - shift);
    // The second form nearly cancels a in a sum, leaving about b, or zero when b is 0.
    return d.chance(0.5) ? b : -a + b;
}

// Two quantizers of equal settings: reference is called directly, target only receives what role
// merges into it. The role is configured with the addresses of target and zero, so a pair must
// stay where it was built; a copy's role would still point into the original.
struct pair {
    formatQuantizer reference;
    formatQuantizer target;
    zeroTracker zero;
    floatRole role;
    explicit pair(const quantizerSettings& s) : reference(s), target(s) {
        role.configure(&target, &zero);
    }
};

// NaNs match whatever their payload. Other results are compared by their bits, because == would
// accept -0 for 0.
void expectSame(double expected, double actual, const std::string& what) {
    if (std::isnan(expected)) {
        EXPECT_TRUE(std::isnan(actual)) << what;
        return;
    }
    EXPECT_EQ(doubleBits(expected), doubleBits(actual))
        << what << ": " << expected << " against " << actual;
}

// Hexadecimal notation shows a double exactly, so operands can be copied from a failure message.
// The longest finite text has 24 characters, well within the buffer.
std::string shown(double v) {
    char text[64];
    std::snprintf(text, sizeof text, "%a", v);
    return text;
}

// Two NaNs count as equal here, and the sign is compared besides the value so that a logged -0
// differs from 0.
bool sameNumber(const number& a, const number& b) {
    return (a.isNaN() && b.isNaN()) || (a == b && a.isNegative() == b.isNegative());
}

// Runs 60 random formats with up to 400 operations each. Results are compared one by one, but
// counts and range log only after the merge, so they cover the whole sequence for a format.
void roundsAsFormatQuantizer(uint64_t seed) {
    number::setDefaultPrecision(64, false);
    draw d(seed);
    for (int format = 0; format < 60; ++format) {
        const quantizerSettings s = randomSettings(d);
        pair q(s);
        // The role is told its number of operations at the merge, so the loop has to count them
        // itself.
        uint64_t operations = 0;
        for (int k = 0; k < 400; ++k) {
            const double a = randomValue(d, s);
            const double b = nearValue(d, s, a);
            number exact;
            double actual = 0;
            std::string what = describe(s);
            switch (d.between(0, 3)) {
            case 0:
                exact = loggedNumber(a);
                actual = q.role.quantize(a);
                what += " value " + shown(a);
                break;
            case 1:
                exact = loggedNumber(a) + loggedNumber(b);
                actual = q.role.quantizeSum(a, b);
                what += " sum " + shown(a) + " + " + shown(b);
                break;
            case 2:
                exact = loggedNumber(a) * loggedNumber(b);
                // The coefficient is prepared with the significant bits of the operand it will
                // meet, so it is made anew for each b.
                actual = q.role.quantizeProduct(coefficientOf(a, significantBits(b)), b);
                what += " product " + shown(a) + " * " + shown(b);
                break;
            default:
                if (!std::isfinite(b) || b == 0.0) {
                    // Leaves before either quantizer is called and before the count rises, so both
                    // sides stay in step.
                    continue;
                }
                exact = loggedNumber(a) / loggedNumber(b);
                actual = q.role.quantizeQuotient(a, b);
                what += " quotient " + shown(a) + " / " + shown(b);
                break;
            }
            // Quantizes in place: from here on exact holds the expected result, no longer the
            // unrounded value.
            q.reference.quantize(exact);
            expectSame(exact.todouble(), actual, what);
            ++operations;
        }
        // Must come before the comparisons below, which read the target's counts and log.
        q.role.merge(operations);
        const std::string what = describe(s);
        EXPECT_EQ(q.reference.overflowCount(), q.target.overflowCount()) << what;
        EXPECT_EQ(q.reference.underflowCount(), q.target.underflowCount()) << what;
        EXPECT_EQ(q.reference.operationCount(), q.target.operationCount()) << what;
        EXPECT_TRUE(sameNumber(q.reference.smallestLogged(), q.target.smallestLogged())) << what;
        EXPECT_TRUE(sameNumber(q.reference.largestLogged(), q.target.largestLogged())) << what;
    }
}

quantizerSettings floatFormat(uint32_t w, uint32_t e, roundMode r, overflowMode o) {
    quantizerSettings s;
    s.mode = quantizerMode::floatingPoint;
    s.rounding = r;
    s.overflow = o;
    s.wordLength = w;
    s.exponentLength = e;
    s.fractionLength = 0;
    return s;
}

// Ties and near-ties of sums and products at the edges of binades (above and
// below a power of two, an odd significand, at 1, emin and emax) for formats
// of 52 fraction bits and fewer, of both signs, in every round mode.
TEST(FloatRole, RoundsTiesAtBinadeEdges) {
    number::setDefaultPrecision(64, false);
    // Word and exponent lengths; the fraction bits w - e - 1 come to 52, 52, 23, 10 and 7.
    const uint32_t formats[][2] = {{64, 11}, {61, 8}, {32, 8}, {16, 5}, {12, 4}};
    for (const auto& f : formats) {
        for (roundMode r : roundModes) {
            for (overflowMode o : {overflowMode::wrap, overflowMode::saturate}) {
                const quantizerSettings s = floatFormat(f[0], f[1], r, o);
                pair q(s);
                const int m = static_cast<int>(f[0] - f[1] - 1);
                const int emax = (1 << (f[1] - 1)) - 1;
                // For m = 10, j is 6 and 63 * 65 = 4095 has 12 bits, one more than the 11 a
                // significand holds, which makes the product a tie.
                const int j = (m + 3) / 2; // (2^j - 1)(2^j + 1) has 2j >= m + 2 bits
                uint64_t operations = 0;
                // The smallest normal exponent is 1 - emax, so the last two values sit one and two
                // binades above it, and going just below their base still gives normal numbers.
                for (int k : {0, emax, 2 - emax, 3 - emax}) {
                    const double base = std::ldexp(1.0, k);
                    const double lsb = std::ldexp(1.0, k - m);
                    // Above base the step is lsb, so lsb / 2 is a tie; below it the step is
                    // halved, so -lsb / 4 is one. The terms of 2^-30 lsb move a tie slightly to
                    // either side, and a whole lsb should need no rounding. In the widest format
                    // near emin the smallest offsets round as doubles, but both sides receive the
                    // same operand.
                    const double offsets[] = {lsb / 2,
                                              -lsb / 2,
                                              -lsb / 4,
                                              lsb / 2 + std::ldexp(lsb, -30),
                                              lsb / 2 - std::ldexp(lsb, -30),
                                              -lsb / 4 - std::ldexp(lsb, -30),
                                              lsb,
                                              -lsb};
                    for (double sign : {1.0, -1.0}) {
                        // base has an even significand and base + lsb an odd one, so under
                        // convergent rounding a half step goes back to base from the first but on
                        // to base + 2 lsb from the second.
                        for (double start : {base, base + lsb}) {
                            for (double offset : offsets) {
                                number exact =
                                    loggedNumber(sign * start) + loggedNumber(sign * offset);
                                const double actual =
                                    q.role.quantizeSum(sign * start, sign * offset);
                                q.reference.quantize(exact);
                                expectSame(exact.todouble(), actual,
                                           describe(s) + " sum " + shown(sign * start) + " + " +
                                               shown(sign * offset));
                                ++operations;
                            }
                        }
                        // The first product is 1.5 * 2^k plus 1.5 lsb, a tie above the power of
                        // two: for m = 10 and k = 0, 3 * 1025 / 2048 = 1.5 + 1.5 * 2^-10. The
                        // second is 2^k * (1 - 2^-2j), just below the power.
                        const double products[][2] = {
                            {3 * sign, std::ldexp(std::ldexp(1.0, m) + 1, k - m - 1)},
                            {(std::ldexp(1.0, j) - 1) * sign,
                             std::ldexp(std::ldexp(1.0, j) + 1, k - 2 * j)}};
                        for (const auto& p : products) {
                            number exact = loggedNumber(p[0]) * loggedNumber(p[1]);
                            const double actual = q.role.quantizeProduct(
                                coefficientOf(p[0], significantBits(p[1])), p[1]);
                            q.reference.quantize(exact);
                            expectSame(exact.todouble(), actual,
                                       describe(s) + " product " + shown(p[0]) + " * " +
                                           shown(p[1]));
                            ++operations;
                        }
                    }
                }
                // One merge covers all exponents, signs and operands of this format, so a count
                // that differs points to the format and not to a single operation.
                q.role.merge(operations);
                EXPECT_EQ(q.reference.overflowCount(), q.target.overflowCount()) << describe(s);
                EXPECT_EQ(q.reference.underflowCount(), q.target.underflowCount()) << describe(s);
            }
        }
    }
}

// Forty seeds of 60 formats make 2400 formats. The messages name format and operands but not the
// seed.
TEST(FloatRole, RoundsAsFormatQuantizer) {
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        roundsAsFormatQuantizer(seed);
    }
}

} // namespace
